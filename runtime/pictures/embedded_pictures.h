// The pictures embedded in the program's resources, each decoded once.

#pragma once

#include <runtime/pictures/picture.h>

#include <QString>

#include <map>

namespace runtime {

// The pictures embedded in the program's resources that a program has used, each decoded once:
// pictures are immutable, so one decoded copy serves every window that shows it.
class EmbeddedPictures {
public:
    // The picture embedded under `resourceName` (":/pictures/" + resourceName). Throws
    // RuntimeError (Cause::Fault) when the resource is missing or no picture: that is a broken
    // build.
    Picture picture(const QString& resourceName);

private:
    std::map<QString, Picture> m_decoded;
};

} // namespace runtime
