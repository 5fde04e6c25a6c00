// Caller texts that go into the sealed XML: attribute values are escaped, and a fragment given as XML must be
// one well-formed element.
#pragma once

#include <string>
#include <string_view>

namespace sarn::core::sealing {

// `text` with & < > " ' written as their predefined entities.
std::string EscapeXmlAttribute(std::string_view text);

// True when `text` is exactly one well-formed element, blanks around it allowed: nested elements, quoted
// attributes, "&" only in the five predefined or numeric references, no "<!" and no "<?".
bool IsOneWellFormedElement(std::string_view text);

}  // namespace sarn::core::sealing
