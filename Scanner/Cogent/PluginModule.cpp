// The plug-in module: its exports come whole from the sarn_csd200 library, linked in entire.
namespace sarn::csd200 {}
