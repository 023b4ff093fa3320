// How embedded pictures are decoded and kept.

#include <runtime/pictures/embedded_pictures.h>

#include <runtime/pictures/load_picture.h>

namespace runtime {

Picture EmbeddedPictures::picture(const QString& resourceName)
{
    // A name found here returns the shared handle without decoding again.
    if (const auto found = m_decoded.find(resourceName); found != m_decoded.end()) {
        return found->second;
    }
    // A throw here caches nothing, so the next request tries again.
    Picture picture = pictureFromResource(QStringLiteral(":/pictures/") + resourceName);
    m_decoded.emplace(resourceName, picture);
    return picture;
}

} // namespace runtime
