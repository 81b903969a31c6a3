#!/usr/bin/env bash
# The dependency script waits while another package manager holds apt's
# lock, and gives up with a clear line once its wait is over. apt-get and
# dpkg-query are stand-ins on PATH here (a real install needs the network
# and root): dpkg-query reports every package missing, and apt-get answers
# as apt does while another holder keeps the lock, for as many calls as the
# test asks, then succeeds and logs what it was asked.
#   DepsLockWait.sh <source folder> <scratch folder>
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
exit 1
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
n=$(cat "$STUB_DIR/calls" 2>/dev/null || echo 0)
echo $((n + 1)) > "$STUB_DIR/calls"
if [ "$n" -lt "$STUB_LOCKED_CALLS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
echo "$1" >> "$STUB_DIR/done"
STUB
# The script asks for sudo when it is not root; the stand-in passes through.
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*
export STUB_DIR=$work

fail() { echo "FAIL: $*" >&2; cat "$work/out" >&2; exit 1; }

# Held for two calls: the script says it waits, once, then updates and installs.
rm -f "$work/calls" "$work/done"
STUB_LOCKED_CALLS=2 KK_APT_WAIT=60 PATH=$work/bin:$PATH bash "$src/tools/deps.sh" > "$work/out" 2>&1 || fail "a lock held for a while ended the install"
[ "$(grep -c 'waiting up to 60 s' "$work/out")" -eq 1 ] || fail "the wait is not said exactly once"
[ "$(tr '\n' ' ' < "$work/done")" = "update install " ] || fail "update and install did not both run after the wait"
grep -q 'Could not get lock' "$work/out" && fail "apt's lock lines shown although the wait succeeded"

# Held for longer than the wait: the script gives up, says why, and fails.
rm -f "$work/calls" "$work/done"
if STUB_LOCKED_CALLS=1000 KK_APT_WAIT=3 PATH=$work/bin:$PATH bash "$src/tools/deps.sh" > "$work/out" 2>&1; then
  fail "a lock never released was reported as success"
fi
grep -q 'Gave up after 3 s: another package manager still holds' "$work/out" || fail "no line says why it gave up"
grep -q 'Could not get lock' "$work/out" || fail "apt's own lines are not shown when it gives up"
[ ! -e "$work/done" ] || fail "something was installed although the lock was never free"
echo "ok"
