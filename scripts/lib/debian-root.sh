# shellcheck shell=sh
# Fresh minimal roots of a Debian release, for scripts that install or test in one. Sourced:
#
#   . scripts/lib/debian-root.sh
#   debian_root_new SUITE                 a scratch copy of the cached bare root: sets ROOT
#   debian_root_prepare SUITE             only makes the cached bare root when it is not there
#   debian_root_mount /proc -t proc proc  mounts inside it, undone at the end
#   debian_root_mount_system              /proc, /sys, /dev, /dev/pts and /dev/shm
#   debian_root_say TEXT                  a line with the seconds since the library was sourced
#
# Needs root (debootstrap, chroot, mounts) and debootstrap. Packages come from the Debian mirror
# that this machine's own apt sources name; no mirror is written in the project. The bare root,
# a `debootstrap --variant=minbase`, is kept in $VOPRA_ROOT_CACHE/SUITE (default
# /var/cache/vopra-roots) and made anew when it is older than $VOPRA_ROOT_MAX_AGE_DAYS (default 7)
# or when the mirror, release, architecture or debootstrap version change. Each run works in a
# copy of it under /var/tmp; at the end (the EXIT trap this library sets) every process still
# running inside the copy is killed, its mounts are undone and the copy is deleted.
# VOPRA_ROOT_KEEP=1 keeps the copy, for a look inside. VOPRA_ROOT_TMPFS=SIZE (say 2G) puts the
# copy in memory, which is much quicker to delete than a root on disk. A script that has its own
# clean-up to do defines debian_root_before_cleanup, which runs first.

DEBIAN_ROOT_CACHE=${VOPRA_ROOT_CACHE:-/var/cache/vopra-roots}
DEBIAN_ROOT_MAX_AGE_DAYS=${VOPRA_ROOT_MAX_AGE_DAYS:-7}
DEBIAN_ROOT_STARTED=$(date +%s)
DEBIAN_ROOT_NAME=${DEBIAN_ROOT_NAME:-$(basename "$0" .sh)}
DEBIAN_ROOT_MOUNTED=""
ROOT=""

debian_root_say() {
    echo "$DEBIAN_ROOT_NAME [$(($(date +%s) - DEBIAN_ROOT_STARTED))s]: $*"
}

# The first URI of an enabled "deb" entry of this machine's apt sources (deb822 or one-line)
# whose suites name SUITE-NAME.
debian_root_mirror_for() {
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

# Sets DEBIAN_ROOT_MIRROR and DEBIAN_ROOT_SECURITY from the entries naming this machine's release.
debian_root_find_mirror() {
    host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$host_suite" ]; then
        echo "$DEBIAN_ROOT_NAME: no VERSION_CODENAME in /etc/os-release" >&2
        return 2
    fi
    DEBIAN_ROOT_MIRROR=$(debian_root_mirror_for "$host_suite")
    if [ -z "$DEBIAN_ROOT_MIRROR" ]; then
        echo "$DEBIAN_ROOT_NAME: no apt source of this machine names its release $host_suite" >&2
        return 2
    fi
    DEBIAN_ROOT_SECURITY=$(debian_root_mirror_for "$host_suite-security")
}

# The cached bare root of SUITE, made when missing, stale or made from other inputs. Prints its
# folder. Runs under the suite's lock, which the caller holds on file descriptor 9.
debian_root_base() {
    suite=$1
    arch=$(dpkg --print-architecture)
    base="$DEBIAN_ROOT_CACHE/$suite"
    inputs="suite=$suite mirror=$DEBIAN_ROOT_MIRROR arch=$arch variant=minbase debootstrap=$(dpkg-query -W -f='${Version}' debootstrap)"
    if [ -f "$base/.vopra-inputs" ] && [ "$(cat "$base/.vopra-inputs")" = "$inputs" ] \
        && [ -n "$(find "$base/.vopra-inputs" -mtime -"$DEBIAN_ROOT_MAX_AGE_DAYS")" ]; then
        debian_root_say "bare $suite root from the cache ($base, made $(date -r "$base/.vopra-inputs" '+%F %R'))" >&2
    else
        debian_root_say "making a bare $suite root with debootstrap from $DEBIAN_ROOT_MIRROR ($arch)" >&2
        rm -rf --one-file-system "$base.new"
        if ! debootstrap --variant=minbase --arch="$arch" "$suite" "$base.new" "$DEBIAN_ROOT_MIRROR" \
            >"$DEBIAN_ROOT_CACHE/$suite.debootstrap.log" 2>&1; then
            tail -n 30 "$DEBIAN_ROOT_CACHE/$suite.debootstrap.log" >&2
            echo "$DEBIAN_ROOT_NAME: debootstrap failed (log: $DEBIAN_ROOT_CACHE/$suite.debootstrap.log)" >&2
            return 1
        fi
        rm -f "$base.new"/var/cache/apt/archives/*.deb
        echo "$inputs" >"$base.new/.vopra-inputs"
        rm -rf --one-file-system "$base"
        mv "$base.new" "$base"
        debian_root_say "bare $suite root made" >&2
    fi
    echo "$base"
}

# The cached bare root of SUITE, made now so that a later debian_root_new finds it (a run that
# starts meanwhile waits for it on the suite's lock).
debian_root_prepare() {
    debian_root_find_mirror || return $?
    mkdir -p "$DEBIAN_ROOT_CACHE"
    (
        exec 9>"$DEBIAN_ROOT_CACHE/$1.lock"
        flock 9
        debian_root_base "$1" >/dev/null
    )
}

debian_root_new() {
    suite=$1
    if [ "$(id -u)" -ne 0 ]; then
        echo "$DEBIAN_ROOT_NAME: needs root (debootstrap, chroot and mounts)" >&2
        exit 2
    fi
    debian_root_find_mirror || exit $?
    trap debian_root_exit EXIT
    trap 'exit 130' INT TERM HUP
    mkdir -p "$DEBIAN_ROOT_CACHE"
    # The lock is held while the bare root is made or copied, so runs in parallel share it.
    exec 9>"$DEBIAN_ROOT_CACHE/$suite.lock"
    flock 9
    base=$(debian_root_base "$suite") || exit 1
    ROOT=$(mktemp -d /var/tmp/vopra-root-"$suite".XXXXXX)
    if [ -n "${VOPRA_ROOT_TMPFS:-}" ]; then
        mount -t tmpfs -o "size=$VOPRA_ROOT_TMPFS,mode=755" tmpfs "$ROOT"
        DEBIAN_ROOT_TMPFS=$ROOT
    else
        # The root is a mount point of its own, as a system's root is: a mount namespace made in
        # it can then make its mounts private (unshare -m, which tests/small-disk.sh uses), and
        # the mounts made under it stay out of every other namespace.
        mount --bind "$ROOT" "$ROOT"
        DEBIAN_ROOT_MOUNTED=$ROOT
        mount --make-private "$ROOT"
    fi
    cp -a "$base/." "$ROOT/"
    exec 9>&-
    rm -f "$ROOT/.vopra-inputs"

    # The release's own suites, as a fresh installation lists them.
    {
        echo "deb $DEBIAN_ROOT_MIRROR $suite main"
        echo "deb $DEBIAN_ROOT_MIRROR $suite-updates main"
        if [ -n "$DEBIAN_ROOT_SECURITY" ]; then echo "deb $DEBIAN_ROOT_SECURITY $suite-security main"; fi
    } >"$ROOT/etc/apt/sources.list"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
    # No package may start a service in the root.
    printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
    chmod 755 "$ROOT/usr/sbin/policy-rc.d"
    debian_root_say "fresh $suite root in $ROOT"
}

debian_root_mount() { # debian_root_mount TARGET MOUNT-ARGS...
    target="$ROOT$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    DEBIAN_ROOT_MOUNTED="$target $DEBIAN_ROOT_MOUNTED"
}

debian_root_mount_system() {
    debian_root_mount /proc -t proc proc
    debian_root_mount /sys -t sysfs sysfs
    debian_root_mount /dev --bind /dev
    debian_root_mount /dev/pts --bind /dev/pts
    debian_root_mount /dev/shm --bind /dev/shm
}

debian_root_cleanup() {
    [ -n "$ROOT" ] || return 0
    # Whatever the run left going inside its root ends with it.
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$ROOT" ]; then
            kill -KILL "${p#/proc/}" 2>/dev/null
        fi
    done
    for m in $DEBIAN_ROOT_MOUNTED; do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
    DEBIAN_ROOT_MOUNTED=""
    if [ -n "${DEBIAN_ROOT_TMPFS:-}" ] && [ "${VOPRA_ROOT_KEEP:-0}" != 1 ]; then
        umount "$DEBIAN_ROOT_TMPFS" 2>/dev/null || umount -l "$DEBIAN_ROOT_TMPFS"
        DEBIAN_ROOT_TMPFS=""
    fi
    if grep -q " $ROOT/" /proc/mounts; then
        echo "$DEBIAN_ROOT_NAME: still mounted under $ROOT; left in place" >&2
    elif [ "${VOPRA_ROOT_KEEP:-0}" = 1 ]; then
        echo "$DEBIAN_ROOT_NAME: root kept in $ROOT" >&2
    else
        rm -rf --one-file-system "$ROOT"
        debian_root_say "root removed" >&2
    fi
    ROOT=""
}

debian_root_exit() {
    status=$?
    set +e
    if command -v debian_root_before_cleanup >/dev/null 2>&1; then
        debian_root_before_cleanup
    fi
    debian_root_cleanup
    exit "$status"
}
