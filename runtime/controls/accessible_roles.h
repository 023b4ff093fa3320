// The roles a screen reader is told for the controls whose toolkit widget says too little.

#pragma once

namespace runtime {

// Tells the toolkit's accessibility the roles of the runtime's own widgets: a picture box is an
// image (a plain frame to the toolkit), the group of an option array a grouping (a plain widget
// to the toolkit). Names and descriptions stay the widgets' own. Installed once, however often
// it is called; the controls call it when they are made.
void installAccessibleRoles();

} // namespace runtime
