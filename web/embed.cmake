# Writes OUTPUT, the page as one file that works opened from disk: the markup
# TEMPLATE with its style sheet (the <link> to page.css) replaced by a data
# block of STYLE_COMPRESSED (the minified STYLE, gzip-compressed) as base64,
# which the script puts in a <style> of its own before the page shows, its
# module script (<script type="module" src="main.js">) by SCRIPT (the bundle
# esbuild made of the page's modules), @PAGE_MODULE_BASE64@ by the
# WebAssembly module MODULE (gzip-compressed) as base64, and @PAGE_POLICY@ by
# the page's Content-Security-Policy: nothing may be loaded or sent, and
# nothing runs or styles the page but its own script and style sheets (the
# template's own <style> and STYLE), named by their SHA-256 hashes, and the
# module compiled from its bytes.
cmake_minimum_required(VERSION 3.25)

# The base64 of the file `file`, into `out`.
function(encode file out)
  execute_process(COMMAND base64 -w 0 "${file}" OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR encoded STREQUAL "")
    message(FATAL_ERROR "cannot encode ${file} (base64 from coreutils is needed)")
  endif()
  set(${out} "${encoded}" PARENT_SCOPE)
endfunction()
encode("${MODULE}" encoded)
encode("${STYLE_COMPRESSED}" encoded_style)

file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
if(script MATCHES "</script|<!--")
  message(FATAL_ERROR "${SCRIPT} holds </script or <!--, which would end the page's script early")
endif()

file(READ "${TEMPLATE}" page)
# The markup's indentation dropped (some 1,600 bytes): each run of
# white space between its words and tags keeps its line break, which a
# browser shows as the run it stood for (no markup of the template stands
# where white space is kept as written).
string(REGEX REPLACE "\n +" "\n" page "${page}")
string(REGEX MATCH "<link rel=\"stylesheet\" href=\"page\\.css\" ?/?>" style_link "${page}")
string(REGEX MATCH "<script type=\"module\" src=\"main\\.js\"></script>" script_tag "${page}")
if(NOT style_link OR NOT script_tag OR NOT page MATCHES "@PAGE_MODULE_BASE64@")
  message(FATAL_ERROR "${TEMPLATE} lacks the style sheet's link, the module script or @PAGE_MODULE_BASE64@")
endif()
string(REPLACE "${style_link}" "<script id=\"page-style\" type=\"application/octet-stream\">${encoded_style}</script>"
       page "${page}")
# A classic script rather than a module script, which would wait for the end
# of parsing: it runs where it stands, in the head, and starts unpacking the
# module while the markup after it is read.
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

# The policy's source for a text: 'sha256-' and its hash in base64.
function(hash_source text out)
  string(SHA256 hash "${text}")
  hex_to_base64(${hash} hash)
  set(${out} "'sha256-${hash}'" PARENT_SCOPE)
endfunction()
hash_source("${script}" script_source)
# The template's own style sheets (what shows before the script has run),
# then the one the script puts in.
# (Found with string(FIND): a list of them would split at their semicolons.)
set(style_sources "")
set(rest "${page}")
string(FIND "${rest}" "<style>" at)
while(at GREATER -1)
  math(EXPR at "${at} + 7")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(FIND "${rest}" "</style>" end)
  string(SUBSTRING "${rest}" 0 ${end} inline)
  hash_source("${inline}" source)
  string(APPEND style_sources "${source} ")
  string(FIND "${rest}" "<style>" at)
endwhile()
hash_source("${style}" source)
string(APPEND style_sources "${source}")
set(policy "default-src 'none'; script-src ${script_source} 'wasm-unsafe-eval'; ")
string(APPEND policy "style-src ${style_sources}; base-uri 'none'; form-action 'none'")
if(NOT page MATCHES "@PAGE_POLICY@")
  message(FATAL_ERROR "${TEMPLATE} lacks @PAGE_POLICY@, the Content-Security-Policy's place")
endif()
string(REPLACE "@PAGE_POLICY@" "${policy}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
