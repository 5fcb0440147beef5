# Writes OUTPUT, the page as one file that works opened from disk: the markup
# TEMPLATE with its style sheet (the <link> to page.css) replaced by STYLE,
# its module script (<script type="module" src="ENTRY">) by the page's ES
# modules joined into one script (below), @PAGE_MODULE_BASE64@ by the
# WebAssembly module MODULE as base64, and @PAGE_POLICY@ by the page's
# Content-Security-Policy: nothing may be loaded or sent, and nothing runs
# or styles the page but its own script and style sheet, named by their
# SHA-256 hashes, and the module compiled from its bytes.
#
# The modules are those in SCRIPTS (a folder) that ENTRY imports, directly or
# not, each placed once, after those it imports, in a function scope of its
# own; nothing they declare is shared but what they export. So that this
# stays a few lines of CMake, a module imports only named exports of another
# in the same folder (`import { a, b as c } from "./name.js";`) and exports
# only declarations (`export function`, `export const`, ...); anything else
# stops the build.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND base64 -w 0 "${MODULE}" OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR encoded STREQUAL "")
  message(FATAL_ERROR "cannot encode ${MODULE} (base64 from coreutils is needed)")
endif()

set_property(GLOBAL PROPERTY page_modules "")
set_property(GLOBAL PROPERTY page_script "")

# Appends module `file` (and first what it imports) to the script, as
# `const module_NAME = (() => { ...; return { exports }; })();`. `importers`
# are the modules on the way to it, to find a cycle.
function(add_page_module file importers)
  get_property(placed GLOBAL PROPERTY page_modules)
  if(file IN_LIST placed)
    return()
  endif()
  if(file IN_LIST importers)
    message(FATAL_ERROR "${SCRIPTS}: modules import one another in a cycle: ${importers} ${file}")
  endif()
  file(READ "${SCRIPTS}/${file}" source)
  # Whole-line comments are for the source's readers, not the page's: left
  # out, they leave the page smaller. (No line of a string or template in the
  # modules begins with //; the page's tests run the page as joined.)
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" source "${source}")
  string(REGEX MATCHALL "import {[^}]*} from \"\\./[a-z_]+\\.js\"" imports "${source}")
  foreach(statement IN LISTS imports)
    string(REGEX REPLACE "import {([^}]*)} from \"\\./([a-z_]+)\\.js\"" "\\1" names "${statement}")
    string(REGEX REPLACE "import {([^}]*)} from \"\\./([a-z_]+)\\.js\"" "\\2" imported "${statement}")
    add_page_module("${imported}.js" "${importers};${file}")
    string(REPLACE " as " ": " names "${names}")
    string(REPLACE "${statement}" "const {${names}} = module_${imported}" source "${source}")
  endforeach()
  if(source MATCHES "(^|\n)import[ {\"]|[^a-zA-Z_.]import\\(")
    message(FATAL_ERROR "${SCRIPTS}/${file}: only `import { ... } from \"./name.js\";` is joined into the page")
  endif()

  string(REGEX MATCHALL "(^|\n)export (async function|function|const|let|class) [A-Za-z_][A-Za-z0-9_]*" exports
         "${source}")
  set(names "")
  foreach(declaration IN LISTS exports)
    string(REGEX REPLACE ".* " "" name "${declaration}")
    list(APPEND names "${name}")
  endforeach()
  string(REGEX REPLACE "(^|\n)export (async function|function|const|let|class) " "\\1\\2 " source "${source}")
  if(source MATCHES "(^|\n)export[ {*]")
    message(FATAL_ERROR "${SCRIPTS}/${file}: only exported declarations are joined into the page")
  endif()
  list(JOIN names ", " names)
  string(REGEX REPLACE "\\.js$" "" name "${file}")
  set_property(GLOBAL APPEND_STRING PROPERTY page_script
               "// ${file}\nconst module_${name} = (() => {\n${source}return { ${names} };\n})();\n")
  set_property(GLOBAL APPEND PROPERTY page_modules "${file}")
endfunction()

add_page_module("${ENTRY}" "")
get_property(script GLOBAL PROPERTY page_script)
if(script MATCHES "</script|<!--")
  message(FATAL_ERROR "${SCRIPTS}: a module holds </script or <!--, which would end the page's script early")
endif()

file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
# The style sheet's comments likewise (no string in it holds /*).
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" style "${style}")
string(REGEX MATCH "<link rel=\"stylesheet\" href=\"page\\.css\" ?/?>" style_link "${page}")
string(REGEX MATCH "<script type=\"module\" src=\"${ENTRY}\"></script>" script_tag "${page}")
if(NOT style_link OR NOT script_tag OR NOT page MATCHES "@PAGE_MODULE_BASE64@")
  message(FATAL_ERROR "${TEMPLATE} lacks the style sheet's link, the module script or @PAGE_MODULE_BASE64@")
endif()
set(style "\n${style}")
string(REPLACE "${style_link}" "<style>${style}</style>" page "${page}")
# A classic script rather than a module script, which would wait for the
# end of parsing: it runs where it stands, before the first layout, as the
# page's listeners need. Its function scope shares nothing with the window.
set(script "\n(() => {\n\"use strict\";\n${script}})();\n")
string(REPLACE "${script_tag}" "<script>${script}</script>" page "${page}")
string(REPLACE "@PAGE_MODULE_BASE64@" "${encoded}" page "${page}")

# The base64 of the bytes written as the hexadecimal digits `hex`, into
# `out`: each three bytes (six digits) as four characters of 6 bits, the
# last one or two bytes padded with "=".
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  foreach(at RANGE 0 ${length} 6)
    if(at EQUAL length)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR missing "6 - ${digits}")
    string(REPEAT "0" ${missing} zeros)
    math(EXPR value "0x${group}${zeros}")
    math(EXPR kept "${digits} / 2 + 1")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      if(kept GREATER 0)
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND text "${character}")
        math(EXPR kept "${kept} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(SHA256 style_hash "${style}")
string(SHA256 script_hash "${script}")
hex_to_base64(${style_hash} style_hash)
hex_to_base64(${script_hash} script_hash)
set(policy "default-src 'none'; script-src 'sha256-${script_hash}' 'wasm-unsafe-eval'; ")
string(APPEND policy "style-src 'sha256-${style_hash}'; base-uri 'none'; form-action 'none'")
if(NOT page MATCHES "@PAGE_POLICY@")
  message(FATAL_ERROR "${TEMPLATE} lacks @PAGE_POLICY@, the Content-Security-Policy's place")
endif()
string(REPLACE "@PAGE_POLICY@" "${policy}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
