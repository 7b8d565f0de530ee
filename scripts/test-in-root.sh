#!/bin/sh
# Runs the README's test command (./scripts/test.sh) in a fresh minimal root of a Debian release,
# as a new user of that release would: the root starts as a bare `debootstrap --variant=minbase`
# and the test command itself installs every package it needs.
#   scripts/test-in-root.sh SUITE [--dev]    (SUITE: trixie, bookworm; --dev is test.sh's)
#
# Needs root (debootstrap, chroot, mounts). The roots come from scripts/lib/debian-root.sh: the
# mirror this machine's apt sources name, a cached bare root, a scratch copy per run that is
# deleted afterwards (VOPRA_ROOT_KEEP=1 keeps it). The root's build happens in its own copy of
# the project (the tracked and unignored files of this work tree). Its compiler cache is kept
# beside the cached bare root, in $VOPRA_ROOT_CACHE/ccache-SUITE, for the runs after the first.
set -eu

SUITE=${1:?usage: scripts/test-in-root.sh SUITE [--dev]}
shift
case "${1:-}" in
"" | --dev) ;;
*)
    echo "usage: scripts/test-in-root.sh SUITE [--dev]" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "test-in-root: needs root (debootstrap, chroot and mounts)" >&2
    exit 2
fi
./scripts/install-deps.sh --roots

# shellcheck source=lib/debian-root.sh
. scripts/lib/debian-root.sh
debian_root_new "$SUITE"
debian_root_mount_system
mkdir -p "$DEBIAN_ROOT_CACHE/ccache-$SUITE"
debian_root_mount /root/.cache/ccache --bind "$DEBIAN_ROOT_CACHE/ccache-$SUITE"

# The project: the files git tracks or would track, as they are in the work tree.
mkdir -p "$ROOT/src"
git ls-files --deleted >"$ROOT/.vopra-deleted"
git ls-files --cached --others --exclude-standard | sort -u | grep -vxF -f "$ROOT/.vopra-deleted" \
    | tar -cf - --verbatim-files-from -T - | tar -xf - -C "$ROOT/src"
rm -f "$ROOT/.vopra-deleted"
debian_root_say "project copied into $ROOT/src"

status=0
chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 ${CI:+CI=$CI} /bin/sh -c 'cd /src && ./scripts/test.sh "$@"' test.sh "$@" || status=$?
if [ "$status" -eq 0 ]; then
    debian_root_say "$SUITE: ./scripts/test.sh $* passed"
else
    debian_root_say "$SUITE: ./scripts/test.sh $* failed with $status"
fi
exit "$status"
