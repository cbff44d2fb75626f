#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, when any of them is missing.
set -euo pipefail

# clang's libFuzzer runtime (libclang-rt-dev) is only a recommendation of clang's packages, and
# recommends are not installed here: the fuzz targets need it. python3 runs the content generator's
# check (tools/gen_diner.py --check), help2man writes the manual pages and appstream's appstreamcli
# checks the metainfo file.
packages=(
  cmake ninja-build pkg-config g++ clang libclang-rt-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core libfontconfig-dev ccache
  python3 help2man appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
