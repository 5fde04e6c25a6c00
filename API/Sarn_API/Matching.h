// Comparison, generalisation and identification of Base64 templates through the core.
#pragma once

namespace sarn::api {

int CompareTemplateTexts(const char* a, const char* b);
int GeneraliseTemplateTexts(const char* t1, const char* t2, const char* t3);
int StartIdentificationSeries(const char* gallery);
int IdentifyProbe(const char* probe);
void EndIdentificationSeries();

}  // namespace sarn::api
