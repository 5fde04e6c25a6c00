// The plug-in's exported functions are added here as they are written.
namespace sarn::csd200 {}
