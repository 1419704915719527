# shellcheck shell=bash
# Compiles through ccache where it is installed (scripts/setup installs it), so that a build in
# another clone or folder of the project takes the objects an earlier one made of unchanged
# files. Paths below the project's root are hashed relative to it, so clones in other folders
# share the cache.
#   compiler_cache_use ROOT   exports ccache's settings and sets cache_arguments, the CMake
#                             arguments that compile through it (none without ccache)
compiler_cache_use() {
  # shellcheck disable=SC2034  # read by the script that sources this one
  cache_arguments=()
  command -v ccache >/dev/null || return 0
  export CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=1
  # shellcheck disable=SC2034  # read by the script that sources this one
  cache_arguments=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
