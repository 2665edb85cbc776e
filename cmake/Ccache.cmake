# Reuse object files across build folders and clean rebuilds when ccache is installed.
find_program (QUORVEL_CCACHE ccache)

if (QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (CMAKE_C_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
    set (CMAKE_CXX_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
endif()
