#!/bin/sh
# Runs a command in a mount namespace of its own with an empty tmpfs of SIZE on FOLDER: a small
# file system that a test may fill, which no other process sees and which ends with the command.
#   tests/small-disk.sh SIZE FOLDER COMMAND [ARGUMENT...]
#
# As root the namespace is a plain one (unshare -m, its mounts private, so the tmpfs reaches no
# other namespace); otherwise it lies in a user namespace where the user is root (unshare -Urm).
# In a chroot the kernel allows no user namespace, and a plain one only when the chroot's root is
# a mount point (scripts/lib/debian-root.sh makes it one). When the namespace or the mount cannot
# be made, this fails with the reason: the command it wraps is a test that must not pass untried.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: tests/small-disk.sh SIZE FOLDER COMMAND [ARGUMENT...]" >&2
    exit 2
fi
size=$1
folder=$2
shift 2

if [ "$(id -u)" -eq 0 ]; then
    namespace=-m
else
    namespace=-Urm
fi
if ! unshare "$namespace" sh -c :; then
    echo "small-disk: cannot make a mount namespace (unshare $namespace); the test needs one for its" \
        "small file system. As root in a chroot, the chroot's root must be a mount point; as another" \
        "user, user namespaces must be allowed." >&2
    exit 1
fi
# shellcheck disable=SC2016 # the inner shell expands its own arguments
exec unshare "$namespace" sh -c '
    if ! mount -t tmpfs -o "size=$1,mode=0700" small-disk "$2"; then
        echo "small-disk: cannot mount a tmpfs of $1 on $2" >&2
        exit 1
    fi
    shift 2
    exec "$@"' small-disk "$size" "$folder" "$@"
