// The public API's exported functions are added here as they are written.
namespace sarn::api {}
