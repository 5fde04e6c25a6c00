// The processing library's entry points are added here as they are written.
namespace sarn::processing {}
