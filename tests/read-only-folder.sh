#!/bin/sh
# Runs a command in a mount namespace of its own where FOLDER is read-only: its files are there to
# be read, and writing them, or a new file beside them, fails for every user, root too, as an
# installed catalogue fails for a user. No other process sees the change, which ends with the
# command.
#   tests/read-only-folder.sh [--writable NAME] FOLDER COMMAND [ARGUMENT...]
# With --writable, the file FOLDER/NAME stays writable in the read-only folder: it may be written
# in place, but no new file can be made beside it.
#
# As root the namespace is a plain one (unshare -m, its mounts private); otherwise it lies in a
# user namespace where the user is root (unshare -Urm). When the namespace or the mount cannot be
# made, this fails with the reason: the command it wraps is a test that must not pass untried.
set -eu

writable=
if [ "${1-}" = --writable ] && [ $# -ge 2 ]; then
    writable=$2
    shift 2
fi
if [ $# -lt 2 ]; then
    echo "usage: tests/read-only-folder.sh [--writable NAME] FOLDER COMMAND [ARGUMENT...]" >&2
    exit 2
fi
folder=$1
shift

if [ "$(id -u)" -eq 0 ]; then
    namespace=-m
else
    namespace=-Urm
fi
if ! unshare "$namespace" sh -c :; then
    echo "read-only-folder: cannot make a mount namespace (unshare $namespace); the test needs one for" \
        "its read-only folder. As root in a chroot, the chroot's root must be a mount point; as another" \
        "user, user namespaces must be allowed." >&2
    exit 1
fi
# shellcheck disable=SC2016 # the inner shell expands its own arguments
# The writable file is a mount of its own, made before the folder's is made read-only, which it
# then outlives.
exec unshare "$namespace" sh -c '
    if ! mount --bind "$1" "$1" || { [ -n "$2" ] && ! mount --bind "$1/$2" "$1/$2"; } \
        || ! mount -o remount,bind,ro "$1"; then
        echo "read-only-folder: cannot make $1 read-only" >&2
        exit 1
    fi
    shift 2
    exec "$@"' read-only-folder "$folder" "$writable" "$@"
