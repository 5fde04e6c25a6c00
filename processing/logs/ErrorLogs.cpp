#include "processing/ErrorLogs.h"

#include "logging/StampedLog.h"
#include "platform/folders.h"

namespace sarn::processing {

std::string AsctimeStamp(const platform::clock::CalendarTime& time) { return logging::AsctimeStamp(time); }

void AppendErrorLogEntry(const char* fileName, std::string_view text) {
  logging::AppendStampedEntry(platform::folders::SystemFolder() / fileName, AsctimeStamp(platform::clock::LocalNow()),
                              text, "");
}

}  // namespace sarn::processing

using sarn::processing::AppendErrorLogEntry;

void WriteFmrLog(const char* text) { AppendErrorLogEntry(sarn::processing::kFmrLogName, text ? text : ""); }
void WriteFirLog(const char* text) { AppendErrorLogEntry(sarn::processing::kFirLogName, text ? text : ""); }
void WriteCxfLog(const char* text) { AppendErrorLogEntry(sarn::processing::kCxfLogName, text ? text : ""); }
