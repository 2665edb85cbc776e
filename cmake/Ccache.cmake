# Reuse object files across build folders, clones and clean rebuilds when ccache is installed.
# CCACHE_BASEDIR makes paths inside the checkout relative, so two checkouts share cache entries.
find_program (QUORVEL_CCACHE ccache)

if (QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (CMAKE_C_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "${QUORVEL_CCACHE}")
    set (CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "${QUORVEL_CCACHE}")
endif()
