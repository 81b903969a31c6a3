/* A native library for the external-call tests: numbers, texts, a mix of
   both, many numbers, a call counter, the folder that was current while it
   loaded, a count of its start-ups in the process (KK_DLL_STARTS, which
   outlives an unload) and the callback registrations. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int calls;
static char loadFolder[4096];

__attribute__((constructor)) static void kk_remember_load_folder(void) {
    if (getcwd(loadFolder, sizeof loadFolder) == NULL) loadFolder[0] = 0;
    const char* starts = getenv("KK_DLL_STARTS");
    char count[16];
    snprintf(count, sizeof count, "%d", (starts ? atoi(starts) : 0) + 1);
    setenv("KK_DLL_STARTS", count, 1);
}

const char* kk_load_folder(void) { return loadFolder; }

double kk_calls(void) { return calls; }

double kk_add3(double a, double b, double c) {
    ++calls;
    return a + b * 10 + c * 100;
}

/* -1 for a null text. */
double kk_mix(double a, const char* s, double b) {
    ++calls;
    return a + b * 1000 + (s ? (double)strlen(s) * 100 : -1);
}

const char* kk_greet(const char* s) {
    static char buffer[64];
    ++calls;
    if (s == NULL) return NULL;
    snprintf(buffer, sizeof buffer, "hi %s", s);
    return buffer;
}

double kk_six(double a, double b, double c, double d, double e, double f) {
    ++calls;
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f;
}

double kk_eight(double a, double b, double c, double d, double e, double f, double g, double h) {
    ++calls;
    return a + b + c + d + e + f + g + 100 * h;
}

typedef void (*PostEvent)(int map, int subtype);
typedef int (*MapCreate)(int count, ...);
typedef void (*MapAddReal)(int map, const char* key, double value);
typedef void (*MapAddString)(int map, const char* key, const char* value);

void kk_RegisterCallbacks(void* post, void* create, void* addReal, void* addString) {
    int map = ((MapCreate)create)(2, "first", 1.5, (const char*)NULL, "second", 0.0, "two");
    ((MapAddReal)addReal)(map, "real", 7.0);
    ((MapAddString)addString)(map, "text", "from the library");
    ((PostEvent)post)(map, 70);
}

/* A map of 5,000 entries, "k1000" to "k5999", made in one call. */
#define KK_ENTRY(n) "k" #n, 1.0, (const char*)NULL
#define KK_TEN(p) KK_ENTRY(p##0), KK_ENTRY(p##1), KK_ENTRY(p##2), KK_ENTRY(p##3), KK_ENTRY(p##4), \
    KK_ENTRY(p##5), KK_ENTRY(p##6), KK_ENTRY(p##7), KK_ENTRY(p##8), KK_ENTRY(p##9)
#define KK_HUNDRED(p) KK_TEN(p##0), KK_TEN(p##1), KK_TEN(p##2), KK_TEN(p##3), KK_TEN(p##4), KK_TEN(p##5), \
    KK_TEN(p##6), KK_TEN(p##7), KK_TEN(p##8), KK_TEN(p##9)
#define KK_THOUSAND(p) KK_HUNDRED(p##0), KK_HUNDRED(p##1), KK_HUNDRED(p##2), KK_HUNDRED(p##3), \
    KK_HUNDRED(p##4), KK_HUNDRED(p##5), KK_HUNDRED(p##6), KK_HUNDRED(p##7), KK_HUNDRED(p##8), KK_HUNDRED(p##9)

void kk_big_RegisterCallbacks(void* post, void* create, void* addReal, void* addString) {
    (void)addReal;
    (void)addString;
    int map = ((MapCreate)create)(5000, KK_THOUSAND(1), KK_THOUSAND(2), KK_THOUSAND(3), KK_THOUSAND(4),
                                  KK_THOUSAND(5));
    ((PostEvent)post)(map, 70);
}
