<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>About</name>
    <message>
        <source>&lt;p&gt;Free software under the MIT licence, copyright the ropdemo authors.&lt;/p&gt;&lt;p&gt;Documentation: the manual page (&lt;tt&gt;man ropdemo&lt;/tt&gt;), /usr/share/doc/ropdemo once installed, and &lt;a href=&quot;https://github.com/ropdemo/ropdemo&quot;&gt;https://github.com/ropdemo/ropdemo&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Свободная программа под лицензией MIT, авторские права принадлежат авторам ropdemo.&lt;/p&gt;&lt;p&gt;Документация: страница руководства (&lt;tt&gt;man ropdemo&lt;/tt&gt;), папка /usr/share/doc/ropdemo после установки и &lt;a href=&quot;https://github.com/ropdemo/ropdemo&quot;&gt;https://github.com/ropdemo/ropdemo&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: ropdemo [--help | --version | QT-OPTION...]

Shows, in three windows, how a picture is copied from one picture box into another:
scaled, mirrored, reduced, enlarged, and combined with the destination under any of
the 256 raster operations.

  -h, --help          show this help and end
      --version       show the version and end

Qt&apos;s options, among them:
  -platform NAME      where the windows show: xcb (X11), wayland, offscreen
  -style NAME         the look of the controls, such as Fusion
  -reverse            lay out text from right to left
  -display DISPLAY    the X server to use

Environment:
  DISPLAY, WAYLAND_DISPLAY      the graphical session to show the windows in
  QT_QPA_PLATFORM               as -platform
  QT_SCALE_FACTOR, QT_FONT_DPI  the size of the windows on the screen
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                                the language of the program&apos;s text
  ROPDEMO_SIMD=off|avx2|avx512  the raster engine&apos;s code path; the best the
                                processor has by default

&quot;Restore image&quot; shows the picture %1.
F1 in a window shows its help.
</source>
        <translation>Использование: ropdemo [--help | --version | ПАРАМЕТР-QT...]

Показывает в трёх окнах, как изображение копируется из одного поля в другое:
с масштабированием, зеркально, уменьшенным, увеличенным и в сочетании с приёмником
по любой из 256 растровых операций.

  -h, --help          показать эту справку и завершить работу
      --version       показать версию и завершить работу

Параметры Qt, среди них:
  -platform ИМЯ       где показывать окна: xcb (X11), wayland, offscreen
  -style ИМЯ          внешний вид элементов, например Fusion
  -reverse            располагать текст справа налево
  -display ДИСПЛЕЙ    X-сервер, к которому подключаться

Переменные окружения:
  DISPLAY, WAYLAND_DISPLAY      графический сеанс, в котором показывать окна
  QT_QPA_PLATFORM               то же, что -platform
  QT_SCALE_FACTOR, QT_FONT_DPI  размер окон на экране
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                                язык текстов программы
  ROPDEMO_SIMD=off|avx2|avx512  набор инструкций растрового движка; по умолчанию
                                лучший из тех, что есть у процессора

Кнопка «Restore image» показывает изображение %1.
F1 в любом окне открывает его справку.
</translation>
    </message>
    <message>
        <source>ropdemo: unknown option &apos;%1&apos;
Try &apos;ropdemo --help&apos; for more information.
</source>
        <translation>ropdemo: неизвестный параметр «%1»
Подробности: ropdemo --help
</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>&lt;p&gt;The main menu opens the two demonstrations, one window at a time.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; opens the scaled copy window: a picture stretched, mirrored, reduced and enlarged.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Copy &amp;amp; OpCode&lt;/b&gt; opens the raster operation window: a picture combined with another under any of the 256 raster operations.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; ends the program.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Keys: Tab and Shift+Tab move between the buttons; Space, Return or keypad Enter press the one that has the focus; Alt+F4 ends the program; F1 shows this help.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Главное меню открывает две демонстрации, по одному окну за раз.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; открывает окно масштабированного копирования: изображение растягивается, отражается, уменьшается и увеличивается.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Copy &amp;amp; OpCode&lt;/b&gt; открывает окно растровых операций: изображение сочетается с другим по любой из 256 растровых операций.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; завершает программу.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Клавиши: Tab и Shift+Tab переходят от кнопки к кнопке; пробел, Enter или Enter на цифровой клавиатуре нажимают кнопку с фокусом; Alt+F4 завершает программу; F1 показывает эту справку.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Source picture</source>
        <translation>Исходное изображение</translation>
    </message>
    <message>
        <source>A blue alarm clock on white</source>
        <translation>Синий будильник на белом фоне</translation>
    </message>
    <message>
        <source>Destination picture</source>
        <translation>Итоговое изображение</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scaled copy window copies the alarm clock on the left into the box on the right, through PaintPicture.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; stretches it over the right-hand box.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Flip horizontally&lt;/b&gt; and &lt;b&gt;Flip vertically&lt;/b&gt; do so mirrored.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Reduced copy&lt;/b&gt; puts it into the box&apos;s top-left quarter.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Enlarged copy&lt;/b&gt; stretches it over the window itself, beneath its buttons, until the window is next shown.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; goes back to the main menu; the window keeps its copies.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Keys: Tab and Shift+Tab move between the buttons; Space, Return or keypad Enter press the one that has the focus; Ctrl+C copies the right-hand picture to the clipboard; Ctrl+S saves it as a PNG, JPEG or BMP file; Alt+F4 goes back to the main menu; F1 shows this help. A right click on either picture offers to copy or save it.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Окно масштабированного копирования копирует будильник слева в поле справа с помощью PaintPicture.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; растягивает его на всё правое поле.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Flip horizontally&lt;/b&gt; и &lt;b&gt;Flip vertically&lt;/b&gt; делают то же самое зеркально.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Reduced copy&lt;/b&gt; помещает его в левую верхнюю четверть поля.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Enlarged copy&lt;/b&gt; растягивает его на всё окно под кнопками, пока окно не будет показано снова.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; возвращает в главное меню; окно сохраняет свои копии.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Клавиши: Tab и Shift+Tab переходят от кнопки к кнопке; пробел, Enter или Enter на цифровой клавиатуре нажимают кнопку с фокусом; Ctrl+C копирует правое изображение в буфер обмена; Ctrl+S сохраняет его в файл PNG, JPEG или BMP; Alt+F4 возвращает в главное меню; F1 показывает эту справку. Щелчок правой кнопкой по любому из изображений предлагает скопировать или сохранить его.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>Source picture</source>
        <translation>Исходное изображение</translation>
    </message>
    <message>
        <source>A blue alarm clock on white</source>
        <translation>Синий будильник на белом фоне</translation>
    </message>
    <message>
        <source>Destination picture</source>
        <translation>Итоговое изображение</translation>
    </message>
    <message>
        <source>Sea shells on sand</source>
        <translation>Морские ракушки на песке</translation>
    </message>
    <message>
        <source>Raster operation</source>
        <translation>Растровая операция</translation>
    </message>
    <message>
        <source>Typed code</source>
        <translation>Введённый код</translation>
    </message>
    <message>
        <source>Raster operation code</source>
        <translation>Код растровой операции</translation>
    </message>
    <message>
        <source>OpCodes has no element %1.</source>
        <translation>В OpCodes нет элемента %1.</translation>
    </message>
    <message>
        <source>Explore all 256 operations…</source>
        <translation>Обзор всех 256 операций…</translation>
    </message>
    <message>
        <source>&lt;p&gt;The raster operation window combines the alarm clock on the left with the picture on the right under a raster operation, and the right-hand picture keeps the result, so copies build on each other.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Choose one of the thirteen named operations, or the last option, whose operation is the code typed into the box beside it: a number such as 13369376, or hexadecimal after &amp;amp;H such as &amp;amp;HCC0020. Each character typed moves the focus to that option; Tab brings it back to the box.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; stretches the clock over the whole right-hand picture; &lt;b&gt;Copy 2&lt;/b&gt; combines it at its own size into the top-left corner.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Restore image&lt;/b&gt; shows foto_ru.jpg from the program&apos;s folder again.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; goes back to the main menu.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Ctrl+E&lt;/b&gt;, or a right click on the right-hand picture, opens the operation explorer: what Copy 2 would make of the picture under each of the 256 operations, with each one&apos;s formula and truth table; Enter there puts the chosen operation&apos;s code into the box.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Rest the pointer on an option or on the code box for the operation&apos;s formula.&lt;/p&gt;&lt;p&gt;Keys: Tab and Shift+Tab move between the controls; Space, Return or keypad Enter press the button that has the focus; Ctrl+C copies the right-hand picture to the clipboard (in the code box it copies the text); Ctrl+S saves it as a PNG, JPEG or BMP file; Ctrl+E shows all 256 operations at once; Alt+F4 goes back to the main menu; F1 shows this help. A right click on either picture offers to copy or save it.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Окно растровых операций сочетает будильник слева с изображением справа по растровой операции, и правое изображение сохраняет результат, так что копии накладываются друг на друга.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Выберите одну из тринадцати именованных операций или последний переключатель, операция которого — код, введённый в поле рядом с ним: число, например 13369376, или шестнадцатеричное число после &amp;amp;H, например &amp;amp;HCC0020. После каждого введённого символа фокус переходит на этот переключатель; Tab возвращает его в поле.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt; растягивает будильник на всё правое изображение; &lt;b&gt;Copy 2&lt;/b&gt; накладывает его в натуральную величину в левый верхний угол.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Restore image&lt;/b&gt; снова показывает foto_ru.jpg из папки программы.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Exit&lt;/b&gt; возвращает в главное меню.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Ctrl+E&lt;/b&gt; или щелчок правой кнопкой по правому изображению открывает обзор операций: что Copy 2 сделает с изображением при каждой из 256 операций, с формулой и таблицей истинности каждой; Enter там вставляет код выбранной операции в поле.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Задержите указатель на переключателе или на поле кода, чтобы увидеть формулу операции.&lt;/p&gt;&lt;p&gt;Клавиши: Tab и Shift+Tab переходят от элемента к элементу; пробел, Enter или Enter на цифровой клавиатуре нажимают кнопку с фокусом; Ctrl+C копирует правое изображение в буфер обмена (в поле кода — текст); Ctrl+S сохраняет его в файл PNG, JPEG или BMP; Ctrl+E показывает все 256 операций сразу; Alt+F4 возвращает в главное меню; F1 показывает эту справку. Щелчок правой кнопкой по любому из изображений предлагает скопировать или сохранить его.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>OperationTips</name>
    <message>
        <source>Code %1 = %2, operation %3 (bits 16 to 23)</source>
        <translation>Код %1 = %2, операция %3 (биты 16–23)</translation>
    </message>
    <message>
        <source> (published code %1)</source>
        <translation> (стандартный код %1)</translation>
    </message>
    <message>
        <source>The operation is in bits 16 to 23, so you probably meant %1 = %2, %3</source>
        <translation>Операцию задают биты 16–23, так что вы, вероятно, имели в виду %1 = %2, %3</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>%1 is the code as typed, %2 its operation (a name and a formula, or a formula).</extracomment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>code</source>
        <extracomment>What the user types into the box to choose a raster operation.</extracomment>
        <translation>код</translation>
    </message>
    <message>
        <source>%1 (code %2)</source>
        <translation>%1 (код %2)</translation>
    </message>
    <message>
        <source>The code typed in the box to the right:</source>
        <translation>Код, введённый в поле справа:</translation>
    </message>
    <message>
        <source>Ctrl+E shows all 256 operations at once.</source>
        <translation>Ctrl+E показывает все 256 операций сразу.</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
</context>
<context>
    <name>explorer::OperationExplorer</name>
    <message>
        <source>All 256 operations</source>
        <translation>Все 256 операций</translation>
    </message>
    <message>
        <source>Operations, what Copy 2 would make of the picture</source>
        <translation>Операции: что Copy 2 сделает с изображением</translation>
    </message>
    <message>
        <source>Memory ran out: showing all 256 operations needs %1 more. Close other programs and try again.</source>
        <translation>Не хватило памяти: чтобы показать все 256 операций, нужно ещё %1. Закройте другие программы и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Memory ran out: a picture of all 256 operations needs %1. Close other programs and try again.</source>
        <translation>Не хватило памяти: для изображения всех 256 операций нужно %1. Закройте другие программы и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The operation explorer shows what Copy 2 would make of the raster operation window&apos;s right-hand picture under each of the 256 raster operations, 16 by 16: the row is the operation&apos;s first hexadecimal digit, the column its second, so 66 is row 6, column 6. It follows the picture after every copy and Restore image.&lt;/p&gt;&lt;p&gt;Beside the grid, the selected operation (or the one under the pointer) is explained: its code, its published name, its formula and its truth table. Click a result bit of the table to change it: the grid goes to the operation with that table.&lt;/p&gt;&lt;p&gt;Keys: the arrow keys move the selection; Home and End go to 00 and FF; two hexadecimal digits typed one after the other go to that operation; Enter (or a double click) puts the operation&apos;s code into the window&apos;s code box, which selects the last option; Ctrl+S saves the grid as a picture; Escape closes the explorer; F1 shows this help.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Обзор операций показывает, что Copy 2 сделает с правым изображением окна растровых операций при каждой из 256 растровых операций, 16 на 16: строка — первая шестнадцатеричная цифра операции, столбец — вторая, так что 66 — это строка 6, столбец 6. Обзор обновляется после каждой копии и после Restore image.&lt;/p&gt;&lt;p&gt;Рядом с сеткой объясняется выбранная операция (или та, что под указателем): её код, стандартное имя, формула и таблица истинности. Щёлкните по биту результата в таблице, чтобы изменить его: сетка перейдёт к операции с такой таблицей.&lt;/p&gt;&lt;p&gt;Клавиши: стрелки перемещают выделение; Home и End переходят к 00 и FF; две шестнадцатеричные цифры, набранные подряд, переходят к этой операции; Enter (или двойной щелчок) вставляет код операции в поле кода окна, и там выбирается последний переключатель; Ctrl+S сохраняет сетку как изображение; Escape закрывает обзор; F1 показывает эту справку.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>explorer::OperationModel</name>
    <message>
        <source>%1
Code %2: Enter or a double click puts it in the code box</source>
        <translation>%1
Код %2: Enter или двойной щелчок вставляет его в поле кода</translation>
    </message>
</context>
<context>
    <name>explorer::OperationPanel</name>
    <message>
        <source>&amp;Use in the window</source>
        <translation>&amp;Применить в окне</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Код:</translation>
    </message>
    <message>
        <source>Formula:</source>
        <translation>Формула:</translation>
    </message>
    <message>
        <source>Click a result to change it: the grid goes to the operation with that table. Enter, a double click on a cell or the button below puts the code into the window&apos;s code box.</source>
        <translation>Щёлкните по результату, чтобы изменить его: сетка перейдёт к операции с такой таблицей. Enter, двойной щелчок по ячейке или кнопка ниже вставляют код в поле кода окна.</translation>
    </message>
    <message>
        <source>Operation %1 (under the pointer)</source>
        <translation>Операция %1 (под указателем)</translation>
    </message>
    <message>
        <source>Operation %1</source>
        <translation>Операция %1</translation>
    </message>
    <message>
        <source>none published</source>
        <translation>стандартного нет</translation>
    </message>
</context>
<context>
    <name>explorer::TruthTable</name>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>Result for P %1, S %2, D %3: %4</source>
        <translation>Результат при P %1, S %2, D %3: %4</translation>
    </message>
    <message>
        <source>Click to make it %1</source>
        <translation>Щёлкните, чтобы сделать %1</translation>
    </message>
</context>
<context>
    <name>runtime::Canvas</name>
    <message>
        <source>Memory ran out: %1 cannot show %2 x %3 pixels, which need %4. It keeps showing what it showed at %5 x %6.</source>
        <translation>Не хватило памяти: %1 не может показать %2 x %3 пикселей, для этого нужно %4. Остаётся то, что было показано при размере %5 x %6.</translation>
    </message>
    <message>
        <source>Memory ran out: a picture of what %1 shows, %2 x %3 pixels, needs %4.</source>
        <translation>Не хватило памяти: снимку того, что показывает %1 (%2 x %3 пикселей), нужно %4.</translation>
    </message>
    <message>
        <source>PaintPicture was given no picture.</source>
        <translation>PaintPicture не получила изображения.</translation>
    </message>
    <message>
        <source>Memory ran out: PaintPicture on %1 needs %2 to lay the picture&apos;s %3 x %4 pixels over the background. Nothing was drawn.</source>
        <translation>Не хватило памяти: PaintPicture на %1 нужно %2, чтобы наложить изображение %3 x %4 пикселей на фон. Ничего не нарисовано.</translation>
    </message>
    <message>
        <source>Memory ran out: PaintPicture on %1 needs %2 of working space. Nothing was drawn.</source>
        <translation>Не хватило памяти: PaintPicture на %1 нужно %2 рабочей памяти. Ничего не нарисовано.</translation>
    </message>
    <message>
        <source>PaintPicture cannot draw to (%1, %2, %3, %4) from (%5, %6, %7, %8).</source>
        <translation>PaintPicture не может рисовать в (%1, %2, %3, %4) из (%5, %6, %7, %8).</translation>
    </message>
    <message>
        <source>Memory ran out: %1 has no device context, so it has no hDC. The program has %2 in use.</source>
        <translation>Не хватило памяти: у %1 нет контекста устройства, а значит, нет и hDC. Программа уже занимает %2.</translation>
    </message>
</context>
<context>
    <name>runtime::Conversions</name>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>the %1</source>
        <extracomment>How a message about a typed text begins; %1 is what the user knows it by, such as &quot;code&quot;. The first letter is made a capital.</extracomment>
        <translation>%1</translation>
    </message>
    <message>
        <source>Type a number such as 13369376, or hexadecimal after &amp;H such as &amp;HCC0020.</source>
        <translation>Введите число, например 13369376, или шестнадцатеричное число после &amp;H, например &amp;HCC0020.</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 не введён.</translation>
    </message>
    <message>
        <source>%1 holds only white space%2.</source>
        <translation>%1 состоит из одних пробелов%2.</translation>
    </message>
    <message>
        <source>%1 is written in full-width digits (U+FF10 to U+FF19)%2.</source>
        <translation>%1 записан полноширинными цифрами (U+FF10–U+FF19)%2.</translation>
    </message>
    <message>
        <source>Type the ordinary digits 0 to 9.</source>
        <translation>Введите обычные цифры от 0 до 9.</translation>
    </message>
    <message>
        <source>%1 holds digits of another script%2.</source>
        <translation>%1 записан цифрами другой письменности%2.</translation>
    </message>
    <message>
        <source>%1 is not a number%2.</source>
        <translation>%1 — не число%2.</translation>
    </message>
    <message>
        <source>After &amp;H come the hexadecimal digits 0 to 9 and A to F, as in &amp;HCC0020.</source>
        <translation>После &amp;H пишут шестнадцатеричные цифры от 0 до 9 и от A до F, например &amp;HCC0020.</translation>
    </message>
    <message>
        <source>After &amp;O come the octal digits 0 to 7, as in &amp;O377.</source>
        <translation>После &amp;O пишут восьмеричные цифры от 0 до 7, например &amp;O377.</translation>
    </message>
    <message>
        <source>After &amp; comes H for a hexadecimal number (&amp;HCC0020) or O for an octal one (&amp;O377).</source>
        <translation>После &amp; пишут H для шестнадцатеричного числа (&amp;HCC0020) или O для восьмеричного (&amp;O377).</translation>
    </message>
    <message>
        <source>%1 has an exponent%2.</source>
        <translation>%1 записан с экспонентой%2.</translation>
    </message>
    <message>
        <source>Exponents are not accepted: write all the digits, as 1000 for 1e3.</source>
        <translation>Экспоненциальная запись не принимается: напишите все цифры, например 1000 вместо 1e3.</translation>
    </message>
    <message>
        <source>%1 has white space inside the number%2.</source>
        <translation>%1 содержит пробел внутри числа%2.</translation>
    </message>
    <message>
        <source>Write the digits together, without blanks.</source>
        <translation>Пишите цифры слитно, без пробелов.</translation>
    </message>
    <message>
        <source>%1 has a comma%2.</source>
        <translation>%1 содержит запятую%2.</translation>
    </message>
    <message>
        <source>Write the digits without separators, and a fraction with a point: 2.5.</source>
        <translation>Пишите цифры без разделителей, а дробную часть — через точку: 2.5.</translation>
    </message>
    <message>
        <source>After &amp;H come at most 8 hexadecimal digits: &amp;HFFFFFFFF is -1.</source>
        <translation>После &amp;H может быть не больше 8 шестнадцатеричных цифр: &amp;HFFFFFFFF — это -1.</translation>
    </message>
    <message>
        <source>The largest octal number is &amp;O37777777777, which is -1.</source>
        <translation>Наибольшее восьмеричное число — &amp;O37777777777, то есть -1.</translation>
    </message>
    <message>
        <source>A number runs from -2147483648 to 2147483647.</source>
        <translation>Число должно быть от -2147483648 до 2147483647.</translation>
    </message>
    <message>
        <source>%1 is beyond 32 bits%2.</source>
        <translation>%1 не помещается в 32 бита%2.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to a whole number: it is beyond 32 bits (-2147483648 to 2147483647).</source>
        <translation>Не удаётся преобразовать %1 в целое число: оно не помещается в 32 бита (от -2147483648 до 2147483647).</translation>
    </message>
    <message>
        <source>Cannot convert %1 to a whole number: it is not a finite number.</source>
        <translation>Не удаётся преобразовать %1 в целое число: это не конечное число.</translation>
    </message>
    <message>
        <source>A number from -2147483648 to 2147483647: decimal (13369376, -1), hexadecimal after &amp;H with at most 8 digits (&amp;HCC0020, &amp;HFFFFFFFF is -1) or octal after &amp;O (&amp;O377). Blanks and line breaks around it do not count. A decimal fraction is rounded to the nearest whole number, an exact half to the even one (2.5 gives 2, 3.5 gives 4).</source>
        <translation>Число от -2147483648 до 2147483647: десятичное (13369376, -1), шестнадцатеричное после &amp;H, не больше 8 цифр (&amp;HCC0020; &amp;HFFFFFFFF — это -1), или восьмеричное после &amp;O (&amp;O377). Пробелы и переводы строки вокруг числа не учитываются. Десятичная дробь округляется до ближайшего целого, ровно половина — до чётного (2.5 даёт 2, 3.5 даёт 4).</translation>
    </message>
</context>
<context>
    <name>runtime::DefaultInstances</name>
    <message>
        <source>There is no window class named %1.</source>
        <translation>Нет класса окна с именем %1.</translation>
    </message>
</context>
<context>
    <name>runtime::DrawingDescription</name>
    <message>
        <source>operation %1, %2</source>
        <extracomment>%1 is the number of a raster operation in hexadecimal, %2 its formula.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>stretched over the whole picture, %1</source>
        <translation>растянуто на всё изображение, %1</translation>
    </message>
    <message>
        <source>%1, over the whole picture</source>
        <translation>%1, на всё изображение</translation>
    </message>
    <message>
        <source>stretched to %1 at the top-left</source>
        <translation>растянуто до размера %1 в левом верхнем углу</translation>
    </message>
    <message>
        <source>%1 at the top-left</source>
        <translation>%1 в левом верхнем углу</translation>
    </message>
    <message>
        <source>stretched to %1 at %2, %3</source>
        <translation>растянуто до размера %1 от точки %2, %3</translation>
    </message>
    <message>
        <source>%1 at %2, %3</source>
        <translation>%1 от точки %2, %3</translation>
    </message>
    <message>
        <source>, mirrored left to right and upside down</source>
        <translation>, зеркально по горизонтали и вверх ногами</translation>
    </message>
    <message>
        <source>, mirrored left to right</source>
        <translation>, зеркально по горизонтали</translation>
    </message>
    <message>
        <source>, upside down</source>
        <translation>, вверх ногами</translation>
    </message>
    <message>
        <source>A copy</source>
        <translation>Копия</translation>
    </message>
    <message>
        <source>%1 under %2, %3.</source>
        <extracomment>%1 is the action (a button&apos;s caption), %2 the operation with its formula, %3 where.</extracomment>
        <translation>%1 с операцией %2, %3.</translation>
    </message>
    <message>
        <source>No picture.</source>
        <translation>Изображения нет.</translation>
    </message>
    <message>
        <source>A picture of %1.</source>
        <translation>Изображение %1.</translation>
    </message>
    <message>
        <source>%1, %2.</source>
        <extracomment>%1 is what the picture shows or its file&apos;s name, %2 its size.</extracomment>
        <translation>%1, %2.</translation>
    </message>
    <message numerus="yes">
        <source>%1 × %n pixels</source>
        <extracomment>A size in pixels, width by height; the count is the height, the number said last.</extracomment>
        <translation>
            <numerusform>%1 × %n пиксель</numerusform>
            <numerusform>%1 × %n пикселя</numerusform>
            <numerusform>%1 × %n пикселей</numerusform>
        </translation>
    </message>
    <message>
        <source>nothing of it within the picture</source>
        <translation>в пределы изображения ничего не попало</translation>
    </message>
</context>
<context>
    <name>runtime::ErrorReporter</name>
    <message>
        <source>Run-time error %1. The program will close.</source>
        <translation>Ошибка выполнения %1. Программа будет закрыта.</translation>
    </message>
</context>
<context>
    <name>runtime::EventBoundary</name>
    <message>
        <source>Memory ran out after the action had changed part of what the program holds.</source>
        <translation>Память закончилась, когда действие уже изменило часть данных программы.</translation>
    </message>
    <message>
        <source>Memory ran out before the action could change anything. Close other programs and try again.</source>
        <translation>Память закончилась раньше, чем действие успело что-либо изменить. Закройте другие программы и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>An unknown error stopped the program.</source>
        <translation>Программа остановлена неизвестной ошибкой.</translation>
    </message>
</context>
<context>
    <name>runtime::Form</name>
    <message>
        <source>%1 has no control %2 of that kind.</source>
        <translation>В окне %1 нет элемента %2 такого вида.</translation>
    </message>
    <message>
        <source>%1 is not loaded; %2 does not exist yet.</source>
        <translation>Окно %1 не загружено; %2 ещё не существует.</translation>
    </message>
</context>
<context>
    <name>runtime::HelpWindow</name>
    <message>
        <source>Help: %1</source>
        <translation>Справка: %1</translation>
    </message>
    <message>
        <source>About %1 %2</source>
        <translation>О программе %1 %2</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Текст справки</translation>
    </message>
</context>
<context>
    <name>runtime::LoadPicture</name>
    <message>
        <source>Accepted: a JPEG, PNG, BMP or GIF picture.</source>
        <translation>Подходит изображение в формате JPEG, PNG, BMP или GIF.</translation>
    </message>
    <message>
        <source>A picture may be at most %1 pixels wide or high and take at most %2 MiB decoded, as %3 x %3 pixels do.</source>
        <translation>Изображение может быть не больше %1 пикселей в ширину и в высоту и занимать в памяти не больше %2 МиБ — столько занимает изображение %3 x %3 пикселей.</translation>
    </message>
    <message>
        <source>Cannot load &quot;%1&quot;: %2.</source>
        <translation>Не удаётся загрузить «%1»: %2.</translation>
    </message>
    <message>
        <source>memory ran out. Its %1 x %2 pixels need %3%4</source>
        <translation>не хватило памяти. Для его %1 x %2 пикселей нужно %3%4</translation>
    </message>
    <message>
        <source>Close other programs, or use a smaller picture.</source>
        <translation>Закройте другие программы или возьмите изображение поменьше.</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, more than %3 on a side</source>
        <translation>его размер %1 x %2 пикселей, а сторона может быть не больше %3</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels need more than %3 MiB decoded</source>
        <translation>его %1 x %2 пикселей займут в памяти больше %3 МиБ</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete: a part of it claims more bytes than the file holds</source>
        <translation>изображение повреждено или неполное: одна из его частей указывает больше байт, чем есть в файле</translation>
    </message>
    <message>
        <source>it is not a picture</source>
        <translation>это не изображение</translation>
    </message>
    <message>
        <source> with the decoder&apos;s copy</source>
        <translation> вместе с копией декодера</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>изображение повреждено или неполное</translation>
    </message>
    <message>
        <source> to be turned upright</source>
        <translation>, чтобы повернуть его как надо</translation>
    </message>
    <message>
        <source>it is a folder, not a picture file</source>
        <translation>это папка, а не файл изображения</translation>
    </message>
    <message>
        <source>it is not a regular file but a device, pipe or socket</source>
        <translation>это не обычный файл, а устройство, канал или сокет</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>файл не удаётся прочитать (%1)</translation>
    </message>
    <message>
        <source>the program was built without this picture</source>
        <translation>программа собрана без этого изображения</translation>
    </message>
    <message>
        <source>The build is incomplete.</source>
        <translation>Сборка неполная.</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete: the file ends before the picture does</source>
        <translation>изображение повреждено или неполное: файл кончается раньше, чем изображение</translation>
    </message>
</context>
<context>
    <name>runtime::MemorySize</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>КиБ</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>МиБ</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>ГиБ</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>ТиБ</translation>
    </message>
</context>
<context>
    <name>runtime::MissingFile</name>
    <message>
        <source>it is a symbolic link in a loop of links, which leads to no file</source>
        <translation>это символическая ссылка из замкнутой цепочки ссылок, она не ведёт ни к какому файлу</translation>
    </message>
    <message>
        <source>it is a symbolic link to %1, which does not exist</source>
        <translation>это символическая ссылка на %1, а такого файла нет</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>такого файла нет</translation>
    </message>
    <message>
        <source>a folder on its path may not be searched (permission denied)</source>
        <translation>одна из папок на пути к нему закрыта (отказано в доступе)</translation>
    </message>
    <message>
        <source>a part of its path is a file, not a folder</source>
        <translation>часть его пути — файл, а не папка</translation>
    </message>
    <message>
        <source>its name is too long</source>
        <translation>его имя слишком длинное</translation>
    </message>
    <message>
        <source>it cannot be reached (%1)</source>
        <translation>до него не добраться (%1)</translation>
    </message>
</context>
<context>
    <name>runtime::OptionArray</name>
    <message>
        <source>%1 has no element %2.</source>
        <translation>В %1 нет элемента %2.</translation>
    </message>
</context>
<context>
    <name>runtime::PictureBox</name>
    <message>
        <source>Copy picture</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Save picture as…</source>
        <translation>Сохранить изображение как…</translation>
    </message>
</context>
<context>
    <name>runtime::PictureExport</name>
    <message>
        <source>Cannot save &quot;%1&quot;: %2. The picture is unchanged.</source>
        <translation>Не удаётся сохранить «%1»: %2. Изображение не изменилось.</translation>
    </message>
    <message>
        <source>the name has no extension; a picture is saved as .png, .jpg, .jpeg or .bmp</source>
        <translation>у имени нет расширения; изображение сохраняется как .png, .jpg, .jpeg или .bmp</translation>
    </message>
    <message>
        <source>pictures are saved as .png, .jpg, .jpeg or .bmp, not as .%1</source>
        <translation>изображения сохраняются как .png, .jpg, .jpeg или .bmp, но не как .%1</translation>
    </message>
    <message>
        <source>a folder of that name exists</source>
        <translation>папка с таким именем уже есть</translation>
    </message>
    <message>
        <source>there is no picture to save</source>
        <translation>сохранять нечего: изображения нет</translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation>Сохранить изображение как</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>JPEG picture (*.jpg *.jpeg)</source>
        <translation>Изображение JPEG (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>BMP picture (*.bmp)</source>
        <translation>Изображение BMP (*.bmp)</translation>
    </message>
</context>
<context>
    <name>runtime::QuotedText</name>
    <message>
        <source>%1 is %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>перевод строки</translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>табуляция</translation>
    </message>
    <message>
        <source>a space other than the blank</source>
        <translation>пробел особого вида</translation>
    </message>
</context>
<context>
    <name>runtime::ScaleMode</name>
    <message>
        <source>1 (twips), 2 (points), 3 (pixels), 5 (inches), 6 (millimetres), 7 (centimetres)</source>
        <translation>1 (твипы), 2 (пункты), 3 (пиксели), 5 (дюймы), 6 (миллиметры), 7 (сантиметры)</translation>
    </message>
    <message>
        <source>ScaleMode %1 is not supported. Accepted: %2.</source>
        <translation>ScaleMode %1 не поддерживается. Допустимо: %2.</translation>
    </message>
</context>
<context>
    <name>runtime::WindowDescription</name>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>строка</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>массив</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>объект</translation>
    </message>
    <message>
        <source>undefined</source>
        <translation>неопределённое значение</translation>
    </message>
    <message>
        <source>%1 must be an integer, not %2</source>
        <translation>%1 должно быть целым числом, а не %2</translation>
    </message>
    <message>
        <source>%1 must be from %2 to %3, not %4</source>
        <translation>%1 должно быть от %2 до %3, а не %4</translation>
    </message>
    <message>
        <source>%1 must be a number, not %2</source>
        <translation>%1 должно быть числом, а не %2</translation>
    </message>
    <message>
        <source>%1 must be a number greater than 0, not %2</source>
        <translation>%1 должно быть числом больше 0, а не %2</translation>
    </message>
    <message>
        <source>%1 must be a string, not %2</source>
        <translation>%1 должно быть строкой, а не %2</translation>
    </message>
    <message>
        <source>%1 must be true or false, not %2</source>
        <translation>%1 должно быть true или false, а не %2</translation>
    </message>
    <message>
        <source>%1 must be an identifier (a letter, then letters, digits or underscores), not %2</source>
        <translation>%1 должно быть идентификатором (буква, затем буквы, цифры или подчёркивания), а не %2</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>нет ключа %1</translation>
    </message>
    <message>
        <source>unknown key %1</source>
        <translation>неизвестный ключ %1</translation>
    </message>
    <message>
        <source>%1 must be an object, not %2</source>
        <translation>%1 должно быть объектом, а не %2</translation>
    </message>
    <message>
        <source>unknown kind %1 (known: %2)</source>
        <translation>неизвестный вид %1 (известны: %2)</translation>
    </message>
    <message>
        <source>%1 does not apply to an %2</source>
        <translation>%1 не относится к %2</translation>
    </message>
    <message>
        <source>%1 does not apply to a %2</source>
        <translation>%1 не относится к %2</translation>
    </message>
    <message>
        <source>must be an object, not %1</source>
        <translation>должно быть объектом, а не %1</translation>
    </message>
    <message>
        <source>%1 must be an array, not %2</source>
        <translation>%1 должно быть массивом, а не %2</translation>
    </message>
    <message>
        <source>the name is already used by another control</source>
        <translation>это имя уже занято другим элементом</translation>
    </message>
    <message>
        <source>the members of the array %1 must all be of one kind (%2, not %3)</source>
        <translation>все элементы массива %1 должны быть одного вида (%2, а не %3)</translation>
    </message>
    <message>
        <source>%1 %2 is used twice in the array %3</source>
        <translation>%1 %2 встречается в массиве %3 дважды</translation>
    </message>
    <message>
        <source>%1 %2 is also the tab index of %3</source>
        <translation>%1 %2 уже занят элементом %3</translation>
    </message>
    <message>
        <source>%1 names no command button: %2</source>
        <translation>%1 не указывает на кнопку: %2</translation>
    </message>
    <message>
        <source>malformed JSON at offset %1: %2</source>
        <translation>ошибка в JSON в позиции %1: %2</translation>
    </message>
    <message>
        <source>the top level must be a JSON object, not an array</source>
        <translation>на верхнем уровне должен быть объект JSON, а не массив</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>%1 must be one of %2, not %3</source>
        <translation>%1 должно быть одним из значений %2, а не %3</translation>
    </message>
</context>
</TS>
