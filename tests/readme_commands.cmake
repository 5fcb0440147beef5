# README.md's commands are the ones CI runs: every line of README's ```sh
# blocks must stand, exactly, in .ci/run or in a script it runs (but the
# few listed below, with the reason CI cannot run them), and every command
# .ci/run runs as README's (readme '...', which runs it in a fresh Debian 12
# root) must be one of README's.
# Variables: SOURCE_DIR
cmake_minimum_required(VERSION 3.25)

# Commands CI does not run, and why.
set(not_run_by_ci
  # CI does not install into the machine it runs on; the install_tree test
  # installs a build into a scratch prefix.
  "sudo cmake --install build/release")

file(STRINGS "${SOURCE_DIR}/README.md" lines)
set(commands "")
set(in_block FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "```sh")
    set(in_block TRUE)
  elseif(line MATCHES "^```")
    set(in_block FALSE)
  elseif(in_block AND NOT line STREQUAL "")
    list(APPEND commands "${line}")
  endif()
endforeach()

file(READ "${SOURCE_DIR}/.ci/run" ci)
file(READ "${SOURCE_DIR}/tools/check_packages.sh" packages)
set(ci_text "${ci}\n${packages}")

set(failures "")
list(LENGTH commands count)
if(count LESS 5)
  string(APPEND failures "README.md has ${count} commands in ```sh blocks; its build, test, manual, install and "
         "package commands should be there\n")
endif()
foreach(command IN LISTS commands)
  string(FIND "${ci_text}" "${command}" at)
  list(FIND not_run_by_ci "${command}" listed)
  if(at LESS 0 AND listed LESS 0)
    string(APPEND failures "README's command is not run by CI: ${command}\n")
  endif()
endforeach()

string(REGEX MATCHALL "readme '[^']*'" ci_readme_calls "${ci}")
foreach(call IN LISTS ci_readme_calls)
  string(REGEX REPLACE "^readme '(.*)'$" "\\1" command "${call}")
  list(FIND commands "${command}" found)
  if(found LESS 0)
    string(APPEND failures "CI runs as README's a command README does not give: ${command}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
