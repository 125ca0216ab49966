# Checks of the build-time settings, shared by the build and its tests.

# qinghe_check_download_url(url): the download page must be a plain https
# address; anything else stops the build.
function(qinghe_check_download_url url)
  if(NOT url MATCHES "^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[A-Za-z0-9._~!$&'()*+,;=:@%/?#-]*)?$")
    message(FATAL_ERROR "QINGHE_DOWNLOAD_URL must be an https address such as https://example.org/download, "
                        "without spaces or quotes; got \"${url}\"")
  endif()
endfunction()

# Run as a script: cmake -DURL=... -P check_settings.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED URL)
  qinghe_check_download_url("${URL}")
endif()
