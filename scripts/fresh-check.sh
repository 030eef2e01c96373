#!/usr/bin/env bash
# fresh-check.sh: runs the README's two commands as a newcomer would, on a fresh minimal Debian 12
# root. Run it (as root) after changing dependencies; it needs the package mirror and a few minutes.
#
# The minimal root is made once with debootstrap and kept as a pristine tarball in
# $SPYGLASS_FRESH_CACHE (default ~/.cache/spyglass); each run unpacks a new copy, copies the
# checkout in (tracked and untracked files, no build folders), runs the test command and the game
# headless inside it, and removes the copy and its mounts whatever happens.
# SPYGLASS_FRESH_MIRROR picks the package mirror; SPYGLASS_FRESH_KEEP=1 keeps the copy to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check.sh: run as root (it needs debootstrap, chroot and mounts)" >&2
  exit 2
fi

mirror=${SPYGLASS_FRESH_MIRROR:-http://deb.debian.org/debian}
cache=${SPYGLASS_FRESH_CACHE:-$HOME/.cache/spyglass}
tarball=$cache/fresh-root-bookworm-minbase.tar

if [ ! -f "$tarball" ]; then
  command -v debootstrap >/dev/null 2>&1 || {
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
  }
  mkdir -p "$cache"
  stage=$(mktemp -d "$cache/stage.XXXXXX")
  echo "== making the pristine root (debootstrap minbase bookworm from $mirror)"
  if ! debootstrap --variant=minbase bookworm "$stage" "$mirror"; then
    rm -rf "$stage"
    exit 1
  fi
  tar -C "$stage" -cf "$tarball.part" .
  mv "$tarball.part" "$tarball"
  rm -rf "$stage"
fi

root=$(mktemp -d /tmp/spyglass-fresh.XXXXXX)
cleanup() {
  for m in dev/pts dev/shm dev sys proc; do
    mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
  done
  if [ "${SPYGLASS_FRESH_KEEP:-0}" = 1 ]; then
    echo "== kept the root at $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

echo "== unpacking a fresh copy into $root"
tar -C "$root" -xf "$tarball"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mkdir -p "$root/dev/shm" && mount -t tmpfs shm "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

echo "== copying the checkout in"
mkdir -p "$root/src"
git ls-files -co --exclude-standard -z | grep -zv '^build' | tar --null -T - -cf - | tar -C "$root/src" -xf -

inside() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd /src && $1"; }

echo "== the test command: bash scripts/run-tests.sh"
inside "bash scripts/run-tests.sh"
echo "== the game command: bash scripts/run-game.sh --headless --frames 120"
inside "bash scripts/run-game.sh --headless --frames 120"
echo "== fresh check passed"
