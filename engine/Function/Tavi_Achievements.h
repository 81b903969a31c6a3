// The generic achievement and cloud services of the platform family and the
// achievement cache: a retry queue of achievement posts kept in the save
// folder ("player" + "achievementcache.dat") and sent one at a time by a
// per-frame step. On this system the service is unavailable from start-up,
// so the cache is read at start and written back whole at game end.
//
// What must stay true: the cache file is the records in list order, each a
// little-endian kind, the name and its zero byte, and a little-endian
// 32-bit value, with no header; a reader takes whole records only; the list
// never holds more than 2,049 entries; a list emptied during the run leaves
// an empty file, so posts already sent never come back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AchievementCacheRecord {
    uint32_t kind = 0;
    std::string name;
    uint32_t value = 0; // 32 bits passed on unchanged (a float or an integer)
};

// The whole records of a cache file, in order; a cut-off tail is dropped.
std::vector<AchievementCacheRecord> AchievementCache_Decode(const void* bytes, size_t size);
std::string AchievementCache_Encode(const std::vector<AchievementCacheRecord>& records);

// Creates the two locks' state and an empty list.
void AchievementCache_Create();
// Reads the cache file when the list is empty.
void AchievementCache_Load();
// Writes the list as the cache file (an emptied list as an empty file).
void AchievementCache_Save();
// Refused (false) when the list already holds more than 2,048 entries;
// otherwise appended and the file rewritten.
bool AchievementCache_Add(uint32_t kind, const char* name, uint32_t value);
std::vector<AchievementCacheRecord> AchievementCache_Entries();
// Removes the entry at the list's head (the one a post has finished).
void AchievementCache_RemoveFirst();
void AchievementCache_Step();
// Forgets the list without writing (tests and a new outer-loop pass).
void AchievementCache_Clear();

void Achievements_SetAvailable(bool available);
bool Achievements_Available();
// The back end's start: the service is unavailable here.
void Achievements_Init();
// End of a run: the cache written back, then the back end's hook.
void Achievements_Shutdown();

// The platform's queue of script callbacks (a data-structure queue, -1 when
// none; nothing on this system creates it) and its per-frame drain.
void Platform_SetCallbackQueue(int32_t queue);
void Platform_RunScriptCallbacks();

// The 47 achievement, social and cloud names of the family.
void Achievements_RegisterBuiltins();
