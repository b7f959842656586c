# The layering, read from the sources: fails on every include that runs
# against it. Run as: cmake -DDIRVIEW_SOURCE_DIR=<tree> -P CheckIncludes.cmake
#  - platform/'s concern folders include only themselves and the concerns
#    before them, in the order platform/CMakeLists.txt declares them;
#  - dirtree/ and filelist/ include only the platform's concerns (not
#    services/, which installs the backends), never a backend and no Qt, Linux
#    or Win32 header; filelist/ may include dirtree/, never the reverse.
# Outside quotes only the C++ standard headers are allowed in these folders.

if(NOT DIRVIEW_SOURCE_DIR)
  message(FATAL_ERROR "DIRVIEW_SOURCE_DIR is not set")
endif()
set(root "${DIRVIEW_SOURCE_DIR}")

file(STRINGS "${root}/platform/CMakeLists.txt" libraries
     REGEX "^dirview_library\\(dirview_platform_[a-z]+ platform/[a-z]+\\)")
set(concerns "")
foreach(line IN LISTS libraries)
  string(REGEX REPLACE ".* platform/([a-z]+)\\)$" "\\1" concern "${line}")
  list(APPEND concerns "${concern}")
endforeach()
if(NOT concerns)
  message(FATAL_ERROR "no concern libraries found in platform/CMakeLists.txt")
endif()

set(faults "")

# Checks every include of the files in folder against the quoted prefixes it
# may name; angle-bracket includes must be standard C++ headers.
function(check_folder folder allowed)
  file(GLOB_RECURSE files "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name "${root}" "${file}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
      string(REGEX REPLACE "//.*$" "" target "${target}")
      string(STRIP "${target}" target)
      set(ok FALSE)
      if(target MATCHES "^<[a-z_0-9]+>$")
        set(ok TRUE)
      elseif(target MATCHES "^\"([^\"]+)\"$")
        set(path "${CMAKE_MATCH_1}")
        foreach(prefix IN LISTS allowed)
          string(FIND "${path}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
      endif()
      if(NOT ok)
        list(APPEND faults "${name}: #include ${target}")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

set(below "")
foreach(concern IN LISTS concerns)
  list(APPEND below "platform/${concern}/")
  check_folder("platform/${concern}" "${below}")
endforeach()

set(component_platform "${below}")
list(REMOVE_ITEM component_platform "platform/services/")
check_folder(dirtree "dirtree/;${component_platform}")
check_folder(filelist "filelist/;dirtree/;${component_platform}")

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "${count} include(s) against the layering (ARCHITECTURE.md):\n  ${listed}")
endif()
list(JOIN concerns " < " order)
message(STATUS "includes follow the layering: ${order} < dirtree < filelist")
