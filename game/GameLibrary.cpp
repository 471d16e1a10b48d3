// Keeps the game library non-empty while its subsystems are built up.
namespace {
[[maybe_unused]] int gameLibraryAnchor = 0;
}  // namespace
