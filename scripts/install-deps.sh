#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev sqlite3 libsodium-dev libpugixml-dev libfontconfig-dev python3
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils xvfb xauth locales fonts-dejavu-core
    dpkg-dev desktop-file-utils appstream
    libboost-dev chromium chromium-driver python3-selenium wrk
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the tests switch LC_NUMERIC to (decimal comma and decimal point).
need_locales=()
for loc in de_DE en_US; do
    locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$" || need_locales+=("$loc")
done
if [ ${#need_locales[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    for loc in "${need_locales[@]}"; do
        $SUDO sed -i "s/^# *\(${loc}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${loc}\.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    done
    $SUDO locale-gen >/dev/null
fi
