// The calls on the stores and the last capture that applications make between captures.
#pragma once

namespace sarn::api {

// Seals the kept fingers into the best-finger block with the last capture's core instance, then empties the store.
void FormBestFingerBlock();
void ClearBestFingers();
// A new malloc'ed text: the Base64 of the last capture's BMP image, empty without a capture's core instance.
char* LastCaptureBmpText();

}  // namespace sarn::api
