/* The public header compiles as C on its own: its constants and message function included. */
#include "SARN_API.h"

int sarn_api_header_compiles_as_c(void);
int sarn_api_header_compiles_as_c(void) {
  return SarnApiMessage(SARN_API_CORE_NOT_LOADED)[0] == 'U' && SARN_MATCH_YES == 1;
}
