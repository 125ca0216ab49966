# Checks of the build-time settings, shared by the build and its tests.

# qinghe_check_download_url(url): the download page must be a plain https
# address; anything else stops the build.
function(qinghe_check_download_url url)
  if(NOT url MATCHES "^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[A-Za-z0-9._~!$&'()*+,;=:@%/?#-]*)?$")
    message(FATAL_ERROR "QINGHE_DOWNLOAD_URL must be an https address such as https://example.org/download, "
                        "without spaces or quotes; got \"${url}\"")
  endif()
endfunction()

# qinghe_check_version(version): one to four numbers with dots between, as
# the Windows exe's version resource and manifest take it.
function(qinghe_check_version version)
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    message(FATAL_ERROR "QINGHE_VERSION must be one to four numbers with dots between, such as 2.1; got \"${version}\"")
  endif()
endfunction()

# Run as a script: cmake -DURL=... (or -DVERSION=...) -P check_settings.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED URL)
  qinghe_check_download_url("${URL}")
endif()
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VERSION)
  qinghe_check_version("${VERSION}")
endif()
