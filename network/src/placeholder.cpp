// placeholder until the library lands
namespace kiv { int placeholder_ = 0; }
