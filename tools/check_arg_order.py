#!/usr/bin/env python3
# A built-in reads its arguments through fetchers (Arg_GetInt32, Arg_GetReal,
# Arg_GetString, ... and the small helpers built on them), and each may report
# "<name> argument N ...": of two bad arguments the first must be the one told,
# so the fetchers must run first to last. The arguments of one call are
# evaluated in the compiler's order (clang left to right, g++ right to left),
# and so are the two operands of +, -, *, ==, | and their kin. This check
# fails, one line each, where two or more arguments of one call (a
# constructor's parentheses and new included) each run a fetcher, or two or
# more operands of such an operator do. One argument may hold several (the
# two sides of a ?:, a nested call, which is checked on its own); braced
# lists, &&, ||, ?:, <<, >> and the comma run first to last and pass.
#
# The fetchers are the Arg_Get*/Arg_Read* readers and every function of ours
# that takes the argument array (a ScriptValue pointer) and hands it to a
# fetcher, found anew on each run; a built-in's own body is none.
#
#   tools/check_arg_order.py [top folder]    exit 0: clean, 1: places to mend
import os
import re
import sys

FOLDERS = ("engine", "app", "game")
SOURCES = (".cpp", ".h", ".inc")
BASE = re.compile(r"Arg_(Get|Read)\w+$")
# Words before "(" that open no call.
NOT_CALLS = {
    "if", "while", "for", "switch", "return", "sizeof", "alignof", "decltype",
    "catch", "static_assert", "noexcept", "throw", "co_return", "co_await",
    "case", "else", "do", "and", "or", "not", "defined", "__attribute__",
    "alignas", "requires", "typeid",
}

TOKEN = re.compile(
    r"""(?P<ws>\s+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
      | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
      | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
      | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
      | (?P<id>[A-Za-z_]\w*)
      | (?P<op>::|->|\+\+|--|&&|\|\||<<=|>>=|<<|>>|[-+*/%&|^!=<>]=|<=>|.)""",
    re.S | re.X,
)


def tokens(text):
    """(kind, text, line) of the code, without comments and preprocessor lines."""
    out = []
    line = 1
    pos = 0
    at_line_start = True
    while pos < len(text):
        if at_line_start:
            m = re.match(r"[ \t]*#(?:[^\n\\]|\\.)*", text[pos:], re.S)
            if m:
                line += m.group(0).count("\n")
                pos += m.end()
                continue
        m = TOKEN.match(text, pos)
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        value = m.group(0)
        if kind not in ("ws", "comment"):
            out.append((kind, value, line))
        newlines = value.count("\n")
        line += newlines
        at_line_start = (kind in ("ws", "comment") and newlines > 0) or (
            at_line_start and kind == "ws")
        pos = m.end()
    return out


def matching(toks):
    """Index of the closing bracket of each opening one."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    close = {}
    stack = []
    for i, (_, v, _) in enumerate(toks):
        if v in pairs:
            stack.append(i)
        elif v in (")", "]", "}"):
            while stack and pairs[toks[stack[-1]][1]] != v:
                stack.pop()  # a stray '<' or an unbalanced macro: skip on
            if stack:
                close[stack.pop()] = i
    return close


def is_call(toks, i):
    """Whether the '(' at i opens the argument list of a call."""
    if i == 0:
        return False
    kind, v, _ = toks[i - 1]
    if kind == "id":
        return v not in NOT_CALLS
    if v == ">":
        return True  # a template's call or constructor: f<T>(...)
    if v in (")", "]"):
        # (f)(...), a[i](...), a call's result called; not a lambda's
        # parameters ([&](...)), a cast ((T)(x)) is rare in our code.
        j = i - 1
        if v == "]":
            return not lambda_intro(toks, j)
        return True
    return False


def lambda_intro(toks, j):
    """Whether the ']' at j closes a lambda's capture list."""
    depth = 0
    while j >= 0:
        v = toks[j][1]
        if v == "]":
            depth += 1
        elif v == "[":
            depth -= 1
            if depth == 0:
                prev = toks[j - 1] if j > 0 else ("op", ";", 0)
                return not (prev[0] == "id" or prev[1] in (")", "]"))
        j -= 1
    return False


def lambda_bodies(toks, close):
    """Token ranges of lambda bodies: not evaluated where they are written."""
    skip = []
    for i, (_, v, _) in enumerate(toks):
        if v == "[" and i in close and lambda_intro(toks, close[i]):
            j = close[i] + 1
            if j < len(toks) and toks[j][1] == "(" and j in close:
                j = close[j] + 1
            while j < len(toks) and toks[j][1] not in ("{", ";", ")", ","):
                j += 1
            if j < len(toks) and toks[j][1] == "{" and j in close:
                skip.append((j, close[j]))
    return skip


def functions(toks, close):
    """(name, parameter tokens, body range) of each function definition."""
    out = []
    for i, (kind, v, _) in enumerate(toks):
        if kind != "id" or v in NOT_CALLS or i + 1 >= len(toks) or toks[i + 1][1] != "(":
            continue
        if i + 1 not in close:
            continue
        j = close[i + 1] + 1
        while j < len(toks) and (toks[j][1] in ("const", "noexcept", "override", "final", "&", "->", "::", "*", "<", ">")
                                 or toks[j][0] == "id" and toks[j][1] not in NOT_CALLS):
            j += 1
        if j < len(toks) and toks[j][1] == "{" and j in close:
            params = toks[i + 2:close[i + 1]]
            out.append((v, params, (j, close[j])))
    return out


def argument_pointers(params):
    """The names of the ScriptValue pointers among a function's parameters:
    none for a built-in's own body (it takes the instances too)."""
    pointers = []
    for piece in split_top(params, ","):
        words = [t[1] for t in piece]
        if "=" in words:
            words = words[:words.index("=")]
        if "CInstance" in words:
            return []
        if words and words[-1] not in ("*", "&", "const") and "ScriptValue" in words and "*" in words:
            pointers.append(words[-1])
    return pointers


def split_top(toks, sep):
    """Pieces of a token list at `sep` outside brackets."""
    pieces, depth, start = [], 0, 0
    for k, t in enumerate(toks):
        if t[1] in ("(", "[", "{"):
            depth += 1
        elif t[1] in (")", "]", "}"):
            depth -= 1
        elif t[1] == sep and depth == 0:
            pieces.append(toks[start:k])
            start = k + 1
    pieces.append(toks[start:])
    return pieces


def reads_argument(toks, close, body, names, pointers):
    """Whether the body hands one of its pointers to a fetcher."""
    a, b = body
    for k in range(a + 1, b - 1):
        if not is_fetch(toks, k, names) or k + 1 not in close:
            continue
        args = split_top(toks[k + 2:close[k + 1]], ",")
        if any(t[1] in pointers for arg in args for t in arg):
            return True
    return False


def fetchers(parsed):
    """Names of the fetchers visible in each file: the base readers, and our
    functions that take the arguments and hand them to a fetcher (those of a
    header, or declared in one, everywhere; the rest in their own file)."""
    defs = []
    declared = set()
    base = set()
    for path, (toks, close) in parsed.items():
        for k, v, _ in toks:
            if k == "id" and BASE.match(v):
                base.add(v)
        for name, params, body in functions(toks, close):
            pointers = argument_pointers(params)
            if pointers:
                defs.append((path, name, pointers, toks, close, body))
        if path.endswith(".h"):
            for i, (k, v, _) in enumerate(toks):
                if k == "id" and i + 1 in close and toks[i + 1][1] == "(" and argument_pointers(
                        toks[i + 2:close[i + 1]]):
                    declared.add(v)
    shared = set(base)
    local = {path: set() for path in parsed}
    grew = True
    while grew:
        grew = False
        for path, name, pointers, toks, close, body in defs:
            if name in shared or name in local[path]:
                continue
            if reads_argument(toks, close, body, shared | local[path], pointers):
                if path.endswith(".h") or name in declared:
                    shared.add(name)
                else:
                    local[path].add(name)
                grew = True
    return {path: shared | local[path] for path in parsed}


def is_fetch(toks, k, names):
    """Whether token k calls a fetcher (a member of the same name is none)."""
    return (toks[k][0] == "id" and toks[k][1] in names and toks[k + 1][1] == "("
            and not (k > 0 and toks[k - 1][1] in (".", "->")))


# Binary operators whose two operands run in the compiler's order; the rest
# (&&, ||, ?:, the comma, <<, >>, the assignments) run theirs in a fixed one.
UNSEQUENCED = {"+", "-", "*", "/", "%", "==", "!=", "<", ">", "<=", ">=", "<=>", "&", "|", "^"}
SEQUENCING = {"&&", "||", "?", ":", ",", ";", "<<", ">>", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=",
              "^=", "<<=", ">>=", "else", "return"}


def top_level(toks, close, first, last):
    """The tokens first..last-1 outside brackets: (index, end) of each, a
    bracketed group standing as one."""
    k = first
    while k < last:
        if toks[k][1] in ("(", "[", "{"):
            end = close.get(k, k) + 1
        elif toks[k][1] == "<" and k > 0 and toks[k - 1][0] == "id":
            end = template_end(toks, k, last)
        else:
            end = k + 1
        yield k, end
        k = end


def template_end(toks, k, last):
    """Past the '>' of the template arguments that open at k, or k + 1 when
    the '<' is a comparison (only names, numbers and type marks inside)."""
    depth = 0
    for j in range(k, last):
        t = toks[j]
        if t[1] == "<":
            depth += 1
        elif t[1] == ">":
            depth -= 1
            if depth == 0:
                return j + 1
        elif t[1] == ">>" and depth <= 2:
            return j + 1 if depth == 2 else k + 1
        elif not (t[0] in ("id", "num") or t[1] in ("::", "*", "&", ",")):
            return k + 1
    return k + 1


def check(path, toks, close, names):
    """(line, what, count, fetchers) of each call and each operator whose
    parts read arguments in the compiler's order."""
    bad = []
    skip = lambda_bodies(toks, close)
    fetch_at = [k for k in range(len(toks) - 1) if is_fetch(toks, k, names)]

    def reads(first, last, outer):
        """Fetchers run where the tokens first..last-1 stand: none of a
        lambda body inside them, which runs when it is called."""
        return [k for k in fetch_at if first <= k < last
                and not any(outer < a and a < k < b for a, b in skip)]

    for i, (_, v, line) in enumerate(toks):
        if v not in ("(", "[", "{") or i not in close:
            continue
        end = close[i]
        if len(reads(i, end, i)) < 2:
            continue
        call = v == "(" and is_call(toks, i)
        if call:
            # a definition's parameter list is no call
            after = end + 1
            while after < len(toks) and toks[after][1] in ("const", "noexcept", "override", "final"):
                after += 1
            if after < len(toks) and toks[after][1] == "{" and toks[i - 1][0] == "id":
                continue
        # The parts of the group: its arguments (or statements), each cut
        # at the operators that fix an order, then at those that do not.
        parts = [[]]
        for k, stop in top_level(toks, close, i + 1, end):
            t = toks[k][1]
            block = t == "{" and k > 0 and toks[k - 1][1] in (")", ";", "{", "}", ":", "else", "do", "try")
            if (t in SEQUENCING and stop == k + 1) or block:
                parts.append([])
                if block:
                    parts.append([])
                continue
            parts[-1].append((k, stop))
        for part in parts:
            if not part:
                continue
            operands = [[]]
            for k, stop in part:
                if stop == k + 1 and toks[k][1] in UNSEQUENCED:
                    operands.append([])
                else:
                    operands[-1].append((k, stop))
            reading = [o for o in operands if o and reads(o[0][0], o[-1][1], i)]
            if len(reading) >= 2:
                which = sorted({toks[k][1] for o in reading for k in reads(o[0][0], o[-1][1], i)})
                bad.append((toks[reading[0][0][0]][2], "operands of " + toks[reading[1][0][0] - 1][1],
                            len(reading), which))
        if call:
            # arguments: the group cut at its commas only
            arguments = [[]]
            for k, stop in top_level(toks, close, i + 1, end):
                if toks[k][1] == ",":
                    arguments.append([])
                else:
                    arguments[-1].append((k, stop))
            holding = [a for a in arguments if a and reads(a[0][0], a[-1][1], i)]
            if len(holding) >= 2:
                which = sorted({toks[k][1] for a in holding for k in reads(a[0][0], a[-1][1], i)})
                bad.append((line, "arguments of " + toks[i - 1][1] + "()", len(holding), which))
    return bad


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    os.chdir(top)
    parsed = {}
    for folder in FOLDERS:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        toks = tokens(f.read())
                    parsed[path] = (toks, matching(toks))
    names = fetchers(parsed)
    failed = False
    for path in sorted(parsed):
        toks, close = parsed[path]
        for line, what, count, which in sorted(check(path, toks, close, names[path])):
            print(f"{path}:{line}: {count} {what} read script arguments ({', '.join(which)}) "
                  "in the compiler's order; read them first to last into locals")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
