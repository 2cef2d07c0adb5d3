#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the Debian package as a new user would on a clean Debian 12: builds the package, installs
# it with apt into a Debian 12 chroot, starts qelprog with the desktop entry's command as a
# non-root user on a virtual display, calculates and prints a project with the installed program,
# checks that settings and statistics land in the user's folders and nothing in the program
# folder, and uninstalls. Needs root (debootstrap, chroot) and network access to Debian's mirror.
#
# usage: scripts/check-deb.sh [CHROOT_DIR]      (default: build/deb12-chroot, kept for reruns)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
root=${1:-$build/deb12-chroot}
user=engineer

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'check-deb: %s\n' "$*" >&2; exit 1; }
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() {
    chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/$user USER=$user LANG=C.UTF-8 \
        /usr/sbin/runuser -u "$user" -- "$@"
}

[ "$(id -u)" = 0 ] || fail "run as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || apt-get install -y debootstrap

step "package"
[ -d "$build" ] || "$here/scripts/build.sh"
cmake --build "$build"
(cd "$build" && rm -f qel_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/qel_*.deb)
echo "$deb ($(du -h "$deb" | cut -f1))"

step "Debian 12 chroot in $root"
if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cleanup() {
    for m in proc dev/pts; do mountpoint -q "$root/$m" && umount "$root/$m" || true; done
}
trap cleanup EXIT
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mkdir -p "$root/dev/pts"
mountpoint -q "$root/dev/pts" || mount -t devpts devpts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root apt-get -qq update
# A virtual display and the tools that look at it; the package brings everything else.
in_root apt-get -qq install -y xvfb xauth x11-utils >/dev/null
in_root sh -c "id $user >/dev/null 2>&1 || useradd -m $user"

step "install with apt"
in_root sh -c 'dpkg -l qel >/dev/null 2>&1 && apt-get -qq remove -y qel || true'
rm -rf "$root/home/$user/.config/qel" "$root/home/$user/.local/share/qel"
cp "$deb" "$root/tmp/"
in_root apt-get -qq install -y "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg -s qel | grep -E '^(Version|Depends):'
# The menu entry's command without its file field code (a start without a file).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/"*.desktop | sed 's/ %[fFuU]//g')
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
echo "menu entry starts: $exec_line"

step "start from the menu entry's command as $user on a virtual display"
as_user sh -c "xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '$exec_line & pid=\$!; sleep 8;
    xwininfo -root -tree > /tmp/qel-windows.txt; kill \$pid; wait \$pid 2>/dev/null; true'"
grep -i 'qel' "$root/tmp/qel-windows.txt" | head -3 || true
grep -qi 'qel' "$root/tmp/qel-windows.txt" || fail "qelprog showed no window"
[ -f "$root/home/$user/.config/qel/QELBEREC.INI" ] ||
    fail "the first start did not seed the user's settings folder"

step "calculate and print a project with the installed program"
cp "$here/tests/regression/project-case21/wagons.txt" "$root/home/$user/wagons.txt"
chown 1000:1000 "$root/home/$user/wagons.txt" 2>/dev/null || in_root chown "$user" "/home/$user/wagons.txt"
as_user qelcalc project "/home/$user/wagons.txt" | head -4
as_user qelprog --print-pdf "/home/$user/wagons.pdf" --kind A "/home/$user/wagons.txt" \
    2> "$root/tmp/qel-print.err"
[ -s "$root/home/$user/wagons.pdf" ] || fail "no report was printed"
# A text the language tables lack shows as "******": the report must have none.
if grep -q '[*]\{6\}' "$root/tmp/qel-print.err" ||
    { command -v pdftotext >/dev/null &&
      pdftotext "$root/home/$user/wagons.pdf" - | grep -q '[*]\{6\}'; }; then
    fail "the printed report or its messages lack translations"
fi
as_user qelcalc stats 7 0 3
ls -R "$root/home/$user/.config/qel" "$root/home/$user/.local/share/qel" | sed 's/^/  /'
[ -d "$root/home/$user/.local/share/qel/data_stats" ] || fail "statistics not in the user's folder"
written=$(in_root find /usr/lib/qel -newer "/tmp/$(basename "$deb")" -not -type d)
[ -z "$written" ] || fail "the program wrote into its own folder: $written"

step "uninstall"
in_root apt-get -qq remove -y qel >/dev/null
for path in /usr/lib/qel /usr/bin/qelprog /usr/bin/qelcalc; do
    [ ! -e "$root$path" ] || fail "left behind after removal: $path"
done
echo "check-deb: the package installs, starts, calculates, prints and uninstalls cleanly"
