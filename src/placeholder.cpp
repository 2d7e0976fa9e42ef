// placeholder until the programs land
namespace torvex { int placeholder_ = 0; }
