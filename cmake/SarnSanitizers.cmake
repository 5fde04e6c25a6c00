# SARN_SANITIZE selects a sanitizer build for the whole tree:
#   -DSARN_SANITIZE=address,undefined   AddressSanitizer with UndefinedBehaviorSanitizer
#   -DSARN_SANITIZE=thread              ThreadSanitizer
# Sanitizer trees are built at -O1 -g so that reports carry usable stacks.

if(SARN_SANITIZE)
  string(REPLACE "," ";" _sarn_sanitizers "${SARN_SANITIZE}")
  foreach(_s IN LISTS _sarn_sanitizers)
    if(NOT _s MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "SARN_SANITIZE: unknown sanitizer '${_s}'")
    endif()
  endforeach()
  if("thread" IN_LIST _sarn_sanitizers AND "address" IN_LIST _sarn_sanitizers)
    message(FATAL_ERROR "SARN_SANITIZE: thread cannot be combined with address")
  endif()

  set(SARN_SANITIZER_FLAGS -fsanitize=${SARN_SANITIZE} -fno-omit-frame-pointer -O1 -g)
  if("undefined" IN_LIST _sarn_sanitizers)
    list(APPEND SARN_SANITIZER_FLAGS -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${SARN_SANITIZER_FLAGS})
  add_link_options(-fsanitize=${SARN_SANITIZE})
  message(STATUS "Sanitizer build: ${SARN_SANITIZE}")
endif()
