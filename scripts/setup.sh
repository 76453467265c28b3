#!/usr/bin/env bash
# Installs what the build, the tests and the program need, only what is missing.
set -euo pipefail
packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
  libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xdg-utils
  locales
  qt6-translations-l10n
  # The readers of the program's documents, which the tests open them with.
  libreoffice-calc-nogui libreoffice-writer-nogui poppler-utils
)
# The date separator is taken from the user's locale: the tests check it under
# these two, and skip them where they are not generated.
test_locales=(it_IT.UTF-8 de_DE.UTF-8)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  # sudo resets the environment: the variable is passed through env.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

available=$(locale -a 2>/dev/null || true)
absent=()
for l in "${test_locales[@]}"; do
  name=${l%%.*}
  grep -qix "${name}\.utf-\?8" <<<"$available" || absent+=("$l")
done
if [ ${#absent[@]} -gt 0 ]; then
  echo "Generating locales: ${absent[*]}"
  for l in "${absent[@]}"; do
    if grep -q "^# *${l} UTF-8\$" /etc/locale.gen; then
      $SUDO sed -i "s/^# *${l} UTF-8\$/${l} UTF-8/" /etc/locale.gen
    elif ! grep -q "^${l} UTF-8\$" /etc/locale.gen; then
      echo "${l} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen >/dev/null
fi
