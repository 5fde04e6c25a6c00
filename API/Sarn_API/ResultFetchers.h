// Copies of the core's results into the result buffers, each bounded by its buffer.
#pragma once

#include <cstdlib>

#include "CoreTable.h"

namespace sarn::api {

// The template of the capture into the capture template; its length, 0 when the core holds none or one outside
// 1..1,024 bytes.
int FetchCaptureTemplate(const CoreTable& core, CoreHandle h);

void FetchPlainTemplate(const CoreTable& core, CoreHandle h);
void FetchEncryptedTemplate(const CoreTable& core, CoreHandle h);
void FetchNpciResults(const CoreTable& core, CoreHandle h);
// Terminal ID, both session keys, HMAC, Data XML and certificate expiry.
void FetchSealedResults(const CoreTable& core, CoreHandle h);
void FetchImageRecord(const CoreTable& core, CoreHandle h);
void FetchAdapterAddress(const CoreTable& core, CoreHandle h);
void FetchSerialNumber(const CoreTable& core, CoreHandle h);
void FetchEncTimeStamp(const CoreTable& core, CoreHandle h);
// A new malloc'ed text: the Base64 of the capture's BMP image, empty when there is none.
char* FetchBmpText(const CoreTable& core, CoreHandle h);

}  // namespace sarn::api
