// The resources library holds only compiled-in files; this keeps the archive non-empty.
namespace ropdemo {
int resourcesAnchor()
{
    return 0;
}
} // namespace ropdemo
