#!/bin/sh
# Runs the README's test command (./scripts/test.sh) in a fresh minimal root of a Debian release,
# as a new user of that release would: the root starts as a bare `debootstrap --variant=minbase`
# and the test command itself installs every package it needs.
#   scripts/test-in-root.sh SUITE        (SUITE: trixie, bookworm)
#
# Needs root (debootstrap, chroot, mounts). Packages come from the Debian mirror that this
# machine's own apt sources name. The bare root is kept in $VOPRA_ROOT_CACHE/SUITE (default
# /var/cache/vopra-roots) and made anew when it is older than $VOPRA_ROOT_MAX_AGE_DAYS (default 7)
# or when the mirror, release, architecture or debootstrap version change. Each run copies it to
# a scratch folder, so nothing a run installs or builds stays in the cache; the root's build
# happens in its own copy of the project (the tracked and unignored files of this work tree).
# VOPRA_ROOT_KEEP=1 keeps the scratch root after the run, for a look inside.
set -eu

SUITE=${1:?usage: scripts/test-in-root.sh SUITE}
cd "$(dirname "$0")/.."
PROJECT=$(pwd)
CACHE=${VOPRA_ROOT_CACHE:-/var/cache/vopra-roots}
MAX_AGE_DAYS=${VOPRA_ROOT_MAX_AGE_DAYS:-7}

if [ "$(id -u)" -ne 0 ]; then
    echo "test-in-root: needs root (debootstrap, chroot and mounts)" >&2
    exit 2
fi

./scripts/install-deps.sh --roots

now() { date +%s; }
START=$(now)
say() { echo "test-in-root [$(( $(now) - START ))s]: $*"; }

# The mirror of this machine's own release, from its apt sources: the URIs of the deb822 entry
# (or the one-line "deb" entry) whose suites name the release itself; likewise for "-security".
. /etc/os-release
HOST_SUITE=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}

mirror_for() { # mirror_for SUITE-NAME: the first URI of an enabled "deb" entry naming it
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            awk -v want="$1" '
                BEGIN { RS = ""; FS = "\n" }
                {
                    types = ""; uris = ""; suites = ""; enabled = "yes"
                    for (i = 1; i <= NF; i++) {
                        line = $i
                        if (line ~ /^[ \t]*#/) continue
                        n = index(line, ":"); if (n == 0) continue
                        key = tolower(substr(line, 1, n - 1)); value = " " substr(line, n + 1) " "
                        gsub(/[ \t]+/, " ", value)
                        if (key == "types") types = value
                        else if (key == "uris") uris = value
                        else if (key == "suites") suites = value
                        else if (key == "enabled") enabled = tolower(value)
                    }
                    if (types ~ / deb / && suites ~ (" " want " ") && enabled !~ /no/) {
                        split(uris, u, " "); print u[1]
                    }
                }' "$f"
        done
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -e "$f" ] || continue
            sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk -v want="$1" '$1 == "deb" && $3 == want { print $2 }'
        done
    } | head -n 1
}

MIRROR=$(mirror_for "$HOST_SUITE")
if [ -z "$MIRROR" ]; then
    echo "test-in-root: no apt source of this machine names its release $HOST_SUITE" >&2
    exit 2
fi
SECURITY=$(mirror_for "$HOST_SUITE-security")
ARCH=$(dpkg --print-architecture)
say "suite $SUITE from $MIRROR${SECURITY:+ (security: $SECURITY)}, $ARCH"

# The cached bare root, made anew when missing, stale, or made from other inputs.
mkdir -p "$CACHE"
exec 9>"$CACHE/$SUITE.lock"
flock 9
BASE="$CACHE/$SUITE"
INPUTS="suite=$SUITE mirror=$MIRROR arch=$ARCH variant=minbase debootstrap=$(dpkg-query -W -f='${Version}' debootstrap)"
if [ -f "$BASE/.vopra-inputs" ] && [ "$(cat "$BASE/.vopra-inputs")" = "$INPUTS" ] \
    && [ -n "$(find "$BASE/.vopra-inputs" -mtime -"$MAX_AGE_DAYS")" ]; then
    say "bare root from the cache ($BASE, made $(date -r "$BASE/.vopra-inputs" '+%F %R'))"
else
    say "making a bare root with debootstrap"
    rm -rf --one-file-system "$BASE.new"
    debootstrap --variant=minbase --arch="$ARCH" "$SUITE" "$BASE.new" "$MIRROR" >"$CACHE/$SUITE.debootstrap.log" 2>&1 || {
        tail -n 30 "$CACHE/$SUITE.debootstrap.log" >&2
        echo "test-in-root: debootstrap failed (log: $CACHE/$SUITE.debootstrap.log)" >&2
        exit 1
    }
    rm -f "$BASE.new"/var/cache/apt/archives/*.deb
    echo "$INPUTS" >"$BASE.new/.vopra-inputs"
    rm -rf --one-file-system "$BASE"
    mv "$BASE.new" "$BASE"
    say "bare root made"
fi

# This run's root: a copy of the bare one.
ROOT=$(mktemp -d /var/tmp/vopra-root-"$SUITE".XXXXXX)
MOUNTED=""
cleanup() {
    status=$?
    set +e
    # Whatever the run left going inside its root (an X server, say) ends with it.
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$ROOT" ]; then
            kill -KILL "${p#/proc/}" 2>/dev/null
        fi
    done
    for m in $MOUNTED; do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
    if grep -q " $ROOT/" /proc/mounts; then
        echo "test-in-root: still mounted under $ROOT; left in place" >&2
    elif [ "${VOPRA_ROOT_KEEP:-0}" = 1 ]; then
        echo "test-in-root: root kept in $ROOT" >&2
    else
        rm -rf --one-file-system "$ROOT"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

cp -a "$BASE/." "$ROOT/"
rm -f "$ROOT/.vopra-inputs"
# The cache is only read while copying: other runs may go on.
exec 9>&-

# The release's own suites, as a fresh installation lists them.
{
    echo "deb $MIRROR $SUITE main"
    echo "deb $MIRROR $SUITE-updates main"
    if [ -n "$SECURITY" ]; then echo "deb $SECURITY $SUITE-security main"; fi
} >"$ROOT/etc/apt/sources.list"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
# No package may start a service in the root.
printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
chmod 755 "$ROOT/usr/sbin/policy-rc.d"

mount_in() { # mount_in TARGET MOUNT-ARGS...
    target="$ROOT$1"; shift
    mkdir -p "$target"
    mount "$@" "$target"
    MOUNTED="$target $MOUNTED"
}
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm --bind /dev/shm

# The project: the files git tracks or would track, as they are in the work tree.
mkdir -p "$ROOT/src"
git ls-files --deleted >"$ROOT/.vopra-deleted"
git ls-files --cached --others --exclude-standard | sort -u | grep -vxF -f "$ROOT/.vopra-deleted" \
    | tar -cf - --verbatim-files-from -T - | tar -xf - -C "$ROOT/src"
rm -f "$ROOT/.vopra-deleted"
say "root ready in $ROOT"

status=0
chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 ${CI:+CI=$CI} /bin/sh -c 'cd /src && ./scripts/test.sh' || status=$?
if [ "$status" -eq 0 ]; then
    say "$SUITE: ./scripts/test.sh passed"
else
    say "$SUITE: ./scripts/test.sh failed with $status"
fi
exit "$status"
