#!/usr/bin/env bash
# Measures what the README's Quick start costs on a fresh minimal Debian 12, as a new user meets
# it: debootstraps a minbase system into a folder, puts a copy of this checkout (its committed
# files) into it, and runs the two Quick start commands there one after the other, printing the
# time each took, the packages it installed and the disk it took. Needs root and the Debian
# mirror that the system's apt uses (or DEBIAN_MIRROR).
#   scripts/measure-first-run.sh [FOLDER]   (default /var/tmp/korvel-first-run, removed first)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -le 1 ] || { echo "usage: measure-first-run.sh [FOLDER]" >&2; exit 2; }
root=${1:-/var/tmp/korvel-first-run}
mirror=${DEBIAN_MIRROR:-$(bash scripts/debianmirror.sh)}

if ! command -v debootstrap >/dev/null; then
    apt-get update -qq && env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi
unmount() {
    for mounted in dev/pts dev sys proc; do
        umount -l "$root/$mounted" 2>/dev/null || true
    done
}
trap unmount EXIT
unmount
rm -rf "$root"

start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
echo "minbase Debian 12 in $root: $((SECONDS - start)) s"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/root/korvel"
git archive HEAD | tar -x -C "$root/root/korvel"

packages() { chroot "$root" dpkg-query -W -f '.\n' | wc -l; }
megabytes() { du -sxm "$root" | cut -f1; }
measure() {
    local name=$1 command=$2 before_packages before_mb began status=0
    before_packages=$(packages)
    before_mb=$(megabytes)
    began=$SECONDS
    chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
        bash -c "cd /root/korvel && $command" >"$root/root/$name.log" 2>&1 || status=$?
    echo "$command: $((SECONDS - began)) s, exit status $status," \
        "$(($(packages) - before_packages)) packages installed," \
        "the system grew by $(($(megabytes) - before_mb)) MB (log: $root/root/$name.log)"
    grep -E '^== .* took|^== windows' "$root/root/$name.log" || true
}
echo "($(nproc) cores)"
measure run "bash scripts/start.sh"
measure test "bash scripts/test.sh"
