// Keeps the game library non-empty while its folders are still being filled.
namespace sp {
void gameLinkAnchor() {}
}  // namespace sp
