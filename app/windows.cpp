/*
 * Hands each of the three form classes to the runtime's registerWindowClass, the main menu first.
 */
#include "windows.h"

#include "form1.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/core/default_instances.h>

void registerWindows()
{
    runtime::registerWindowClass<Form1>();
    runtime::registerWindowClass<Form2>();
    runtime::registerWindowClass<Form3>();
}
