// The core library's exported functions are added here as they are written.
namespace sarn::core {}
