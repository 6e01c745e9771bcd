<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Analysis</name>
    <message>
        <source>Файл: &quot;%1&quot;</source>
        <translation>File: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Размер: %1</source>
        <translation>Size: %1</translation>
    </message>
    <message>
        <source>Энтропия: %1 бит</source>
        <translation>Entropy: %1 bits</translation>
    </message>
    <message>
        <source>Предел сжатия (при побайтном кодировании): %1</source>
        <translation>Compression limit (byte-wise coding): %1</translation>
    </message>
    <message>
        <source>Предельный коэффициент сжатия: %1</source>
        <translation>Limiting compression ratio: %1</translation>
    </message>
</context>
<context>
    <name>BatchUsage</name>
    <message>
        <source>Неизвестный параметр %1.</source>
        <translation>Unknown option %1.</translation>
    </message>
    <message>
        <source>Неизвестные параметры: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>После параметра %1 нужно указать значение.</source>
        <translation>Option %1 needs a value.</translation>
    </message>
    <message>
        <source>Параметр %1 пишется без значения.</source>
        <translation>Option %1 takes no value.</translation>
    </message>
    <message>
        <source>Неверная командная строка.</source>
        <translation>Invalid command line.</translation>
    </message>
    <message>
        <source>Параметр %1 указан больше одного раза: укажите его один раз.</source>
        <translation>Option %1 is given more than once: give it once.</translation>
    </message>
    <message>
        <source>Неизвестный язык &quot;%1&quot;: укажите --lang ru или --lang en.</source>
        <translation>Unknown language &quot;%1&quot;: use --lang ru or --lang en.</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>Внутренняя ошибка программы: %1</source>
        <translation>Internal program error: %1</translation>
    </message>
    <message>
        <source>Внутренняя ошибка программы.</source>
        <translation>Internal program error.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для выполнения команды.</source>
        <translation>Not enough memory to carry out the command.</translation>
    </message>
    <message>
        <source>Команда отменена</source>
        <translation>Command cancelled</translation>
    </message>
</context>
<context>
    <name>CoreError</name>
    <message>
        <source>Операция прервана пользователем.</source>
        <translation>The operation was stopped by the user.</translation>
    </message>
    <message>
        <source>Результат занял бы %1 байтов, а размер данных не может превышать 2147483647 байтов (2 ГБ).</source>
        <translation>The result would take %1 bytes, but data cannot be larger than 2147483647 bytes (2 GB).</translation>
    </message>
    <message>
        <source>Имя файла нельзя записать в заголовок упакованного файла: оно длиннее 255 байтов или содержит нулевой байт.</source>
        <translation>The file name cannot be written into the header of the packed file: it is longer than 255 bytes or contains a zero byte.</translation>
    </message>
    <message>
        <source>Выбранный файл имеет неверный формат.</source>
        <translation>The selected file has the wrong format.</translation>
    </message>
    <message>
        <source>Файлу без имени нельзя дать упакованное имя.</source>
        <translation>A file without a name cannot be given a packed name.</translation>
    </message>
    <message>
        <source>Результат занял бы больше %1 байтов, а размер файла не может превышать 2147483647 байтов (2 ГБ).</source>
        <translation>The result would take more than %1 bytes, but a file cannot be larger than 2147483647 bytes (2 GB).</translation>
    </message>
    <message>
        <source>Символ кроме 0 и 1 в битовой строке!</source>
        <translation>A character other than 0 and 1 in the bit string!</translation>
    </message>
    <message>
        <source>Файл повреждён или обрезан: данные кончаются раньше, чем указано в файле.</source>
        <translation>The file is damaged or cut short: the data ends earlier than the file says.</translation>
    </message>
    <message>
        <source>Переполнение при целочисленной операции.</source>
        <translation>Integer overflow.</translation>
    </message>
    <message>
        <source>Файл изменился во время сжатия. Сжатие прервано, сжатый файл не сохранён.</source>
        <translation>The file changed during compression. Compression was stopped; the compressed file was not saved.</translation>
    </message>
    <message>
        <source>Слишком много данных: битовая строка длиннее 2147483647 битов.</source>
        <translation>Too much data: the bit string is longer than 2147483647 bits.</translation>
    </message>
    <message>
        <source>Файл повреждён: дерево кодов в нём больше дерева из 256 символов, какого не бывает при сжатии.</source>
        <translation>The file is damaged: its code tree is larger than a tree of 256 symbols, which compression never writes.</translation>
    </message>
    <message>
        <source>Имя файла нельзя записать в заголовок упакованного файла: оно пустое, длиннее 255 байтов или содержит нулевой байт.</source>
        <translation>The file name cannot be written into the header of the packed file: it is empty, longer than 255 bytes or contains a zero byte.</translation>
    </message>
    <message>
        <source>Неверный индекс элемента списка (%1)</source>
        <translation>Invalid list index (%1)</translation>
    </message>
    <message>
        <source>Не найден элементв  словаре!</source>
        <translation>Entry not found in the dictionary!</translation>
    </message>
    <message>
        <source>Неожиданный символ сброса словаря!</source>
        <translation>Unexpected dictionary reset code!</translation>
    </message>
    <message>
        <source>Файл повреждён: коды LZW требуют элемента словаря длиннее 512 байтов, какого не бывает при сжатии.</source>
        <translation>The file is damaged: its LZW codes ask for a dictionary entry longer than 512 bytes, which compression never makes.</translation>
    </message>
    <message>
        <source>Слишком много данных: распакованные данные длиннее 2147483647 байтов.</source>
        <translation>Too much data: the decompressed data is longer than 2147483647 bytes.</translation>
    </message>
    <message>
        <source>Неверное упакованное дерево!</source>
        <translation>Invalid packed tree!</translation>
    </message>
    <message>
        <source>Неверный индекс элемента списка (-1)</source>
        <translation>Invalid list index (-1)</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Слишком большой объём данных: допускается не более 2147483647 байтов.</source>
        <translation>Too much data: at most 2147483647 bytes are allowed.</translation>
    </message>
    <message>
        <source>Восстановленное дерево дает другой вариант кодирования!</source>
        <translation>The restored tree gives a different coding!</translation>
    </message>
    <message>
        <source>Файл повреждён: таблица символов в нём длиннее, чем бывает при сжатии.</source>
        <translation>The file is damaged: its symbol table is longer than compression ever writes.</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>Не найден экран для окна программы: не заданы переменные DISPLAY и WAYLAND_DISPLAY.
Открыть окно на виртуальном экране: xvfb-run -a %1
Работа без окна, из командной строки: %2 --help
</source>
        <translation>No screen found for the program&apos;s window: neither DISPLAY nor WAYLAND_DISPLAY is set.
To open the window on a virtual screen: xvfb-run -a %1
To work without a window, from the command line: %2 --help
</translation>
    </message>
</context>
<context>
    <name>FanoBatch</name>
    <message>
        <source>В --codes запись &quot;%1&quot; без знака =: пишите БУКВА=КОД.</source>
        <translation>The --codes entry &quot;%1&quot; has no =: write LETTER=CODE.</translation>
    </message>
    <message>
        <source>В --codes запись &quot;%1&quot;: слева от = должна стоять ровно одна буква.</source>
        <translation>The --codes entry &quot;%1&quot;: exactly one letter must stand left of =.</translation>
    </message>
    <message>
        <source>В --codes запись &quot;%1&quot;: код должен быть непустой строкой из цифр 0 и 1.</source>
        <translation>The --codes entry &quot;%1&quot;: a code must be a non-empty string of the digits 0 and 1.</translation>
    </message>
    <message>
        <source>Буква %1 указана в --codes дважды.</source>
        <translation>The letter %1 is given twice in --codes.</translation>
    </message>
    <message>
        <source>Не указана задача: --check, --shortest, --message, --sum или --decode.</source>
        <translation>No task given: --check, --shortest, --message, --sum or --decode.</translation>
    </message>
    <message>
        <source>Задача должна быть одна, а указаны %1.</source>
        <translation>Give one task only, not %1.</translation>
    </message>
    <message>
        <source>После --shortest нужна одна буква.</source>
        <translation>--shortest needs one letter after it.</translation>
    </message>
    <message>
        <source>У буквы %1 уже есть код %2: --shortest ищет код для буквы без кода.</source>
        <translation>The letter %1 already has the code %2: --shortest finds a code for a letter without one.</translation>
    </message>
    <message>
        <source>После --decode нужна строка из цифр 0 и 1.</source>
        <translation>--decode needs a string of the digits 0 and 1 after it.</translation>
    </message>
    <message>
        <source>Задачи на префиксные коды (условие Фано):
  huffman fano [--reverse] [--codes &quot;А=01,Б=100&quot;] [--letters &quot;АБВГД&quot;] ЗАДАЧА
  --check             выполнено ли условие; ответ да или нет
  --shortest БУКВА    самый короткий (и наименьший) код для буквы без кода
  --message ТЕКСТ     наименьшее число битов сообщения
  --sum               наименьшая сумма длин всех кодовых слов
  --decode БИТЫ       все способы раскодировать строку битов
  --reverse           обратное условие: ни одно слово не является концом другого
  --codes             заданные коды: записи БУКВА=КОД через запятую
  --letters           другие буквы алфавита, которым тоже нужны коды
Код завершения fano: 0 - есть ответ; 1 - у задачи нет ответа; 2 - неверная командная строка.
</source>
        <translation>Tasks on prefix codes (the Fano condition):
  huffman fano [--reverse] [--codes &quot;A=01,B=100&quot;] [--letters &quot;ABCDE&quot;] TASK
  --check             whether the condition holds; the answer is yes or no
  --shortest LETTER   the shortest (and smallest) code for a letter without one
  --message TEXT      the fewest bits of a message
  --sum               the least sum of the lengths of all code words
  --decode BITS       every way to decode a bit string
  --reverse           the reverse condition: no word is the end of another
  --codes             the given codes: entries LETTER=CODE separated by commas
  --letters           further letters of the alphabet that need codes too
Exit status of fano: 0 - answered; 1 - the task has no answer; 2 - invalid command line.
</translation>
    </message>
</context>
<context>
    <name>FanoTexts</name>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
    <message>
        <source>Нет ответа — для буквы %1 не осталось свободного места: все ветви заняты.</source>
        <translation>No answer — there is no room left for the letter %1: every branch is taken.</translation>
    </message>
    <message>
        <source>Нет ответа — таблица кодов нарушает условие Фано: %1.</source>
        <translation>No answer — the code table breaks the Fano condition: %1.</translation>
    </message>
    <message>
        <source>Нет ответа — таблица кодов нарушает обратное условие Фано: %1.</source>
        <translation>No answer — the code table breaks the reverse Fano condition: %1.</translation>
    </message>
    <message>
        <source>Заданных кодов нет: всё дерево свободно.</source>
        <translation>No codes are given: the whole tree is free.</translation>
    </message>
    <message>
        <source>Заданы коды: %1.</source>
        <translation>Given codes: %1.</translation>
    </message>
    <message>
        <source>Условие обратное (ни одно слово не является концом другого): дерево строим по словам, прочитанным справа налево, и в конце переворачиваем найденные слова.</source>
        <translation>The condition is reversed (no word is the end of another): the tree is built from the words read right to left, and the words found are turned round at the end.</translation>
    </message>
    <message>
        <source>Свободные вершины дерева (места для новых слов): %1.</source>
        <translation>Free nodes of the tree (places for new words): %1.</translation>
    </message>
    <message>
        <source>Коды нужны буквам (в скобках — сколько раз буква встречается в сообщении): %1.</source>
        <translation>Letters that need codes (in brackets, how often each occurs in the message): %1.</translation>
    </message>
    <message>
        <source>Коды нужны буквам: %1.</source>
        <translation>Letters that need codes: %1.</translation>
    </message>
    <message>
        <source>Чем чаще буква встречается, тем короче её слово. Длины подобраны по уровням дерева так, чтобы сообщение вышло самым коротким: на каждом уровне часть свободных вершин отдаётся самым частым из оставшихся букв, остальные делятся на два уровнем ниже.</source>
        <translation>The more often a letter occurs, the shorter its word. The lengths are chosen level by level so that the message is shortest: on each level some free nodes go to the most frequent letters left, the others split in two one level lower.</translation>
    </message>
    <message>
        <source>Длины подобраны по уровням дерева так, чтобы их сумма была наименьшей: на каждом уровне часть свободных вершин отдаётся буквам, остальные делятся на два уровнем ниже.</source>
        <translation>The lengths are chosen level by level so that their sum is least: on each level some free nodes go to letters, the others split in two one level lower.</translation>
    </message>
    <message>
        <source>Выбранные коды: %1.</source>
        <translation>Chosen codes: %1.</translation>
    </message>
    <message>
        <source>Итого: %1 (буквы с заданными кодами) + %2 (новые коды) = %3.</source>
        <translation>Total: %1 (letters with given codes) + %2 (new codes) = %3.</translation>
    </message>
    <message>
        <source>Итого: %1 (заданные коды) + %2 (новые коды) = %3.</source>
        <translation>Total: %1 (given codes) + %2 (new codes) = %3.</translation>
    </message>
    <message>
        <source>Коды есть у всех букв: выбирать нечего.</source>
        <translation>Every letter has a code: there is nothing to choose.</translation>
    </message>
    <message>
        <source>у букв %1 и %2 один и тот же код %3</source>
        <translation>the letters %1 and %2 have the same code %3</translation>
    </message>
    <message>
        <source>код %1 буквы %2 — начало кода %3 буквы %4</source>
        <translation>the code %1 of the letter %2 is the beginning of the code %3 of the letter %4</translation>
    </message>
    <message>
        <source>код %1 буквы %2 — конец кода %3 буквы %4</source>
        <translation>the code %1 of the letter %2 is the end of the code %3 of the letter %4</translation>
    </message>
    <message>
        <source>Ответ: %1</source>
        <translation>Answer: %1</translation>
    </message>
    <message>
        <source>Нарушение: %1.</source>
        <translation>Breach: %1.</translation>
    </message>
    <message>
        <source>Ни одно слово не является началом другого, повторов нет: условие Фано выполнено.</source>
        <translation>No word is the beginning of another and none repeats: the Fano condition holds.</translation>
    </message>
    <message>
        <source>Ни одно слово не является концом другого, повторов нет: обратное условие Фано выполнено.</source>
        <translation>No word is the end of another and none repeats: the reverse Fano condition holds.</translation>
    </message>
    <message>
        <source>Условие нарушено.</source>
        <translation>The condition is broken.</translation>
    </message>
    <message>
        <source>Сумма 2^(−длина) по всем словам равна %1: у любого префиксного кода она не больше 1, а равна 1, когда свободных вершин не осталось.</source>
        <translation>The sum of 2^(−length) over all words is %1: for every prefix code it is at most 1, and it is 1 when no free node is left.</translation>
    </message>
    <message>
        <source>Без кода пока: %1.</source>
        <translation>Still without a code: %1.</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Кроме буквы %1 код ещё нужен буквам %2: после выбора должно остаться свободное место (сумма 2^(−длина) меньше 1).</source>
        <translation>Besides the letter %1, the letters %2 need codes too: room must remain after the choice (the sum of 2^(−length) below 1).</translation>
    </message>
    <message>
        <source>Свободная вершина длины %1 — последнее свободное место: заняв её целиком, мы не оставим места другим буквам. Поэтому слово берём на уровень глубже, длины %2, а его соседняя вершина остаётся свободной.</source>
        <translation>The free node of length %1 is the last free place: taking it whole would leave no room for the other letters. So the word is taken one level deeper, of length %2, and its neighbour stays free.</translation>
    </message>
    <message>
        <source>Самые короткие подходящие слова имеют длину %1; наименьшее из них как двоичное число — %2.</source>
        <translation>The shortest fitting words have length %1; the smallest of them as a binary number is %2.</translation>
    </message>
    <message>
        <source>Кодовые слова: %1.</source>
        <translation>Code words: %1.</translation>
    </message>
    <message>
        <source>Строку читаем слева направо: в каждом месте пробуем каждое слово, которое с него начинается; число способов для каждого места считаем с конца строки.</source>
        <translation>The string is read left to right: at each place every word that starts there is tried; the number of ways from each place is counted from the end of the string.</translation>
    </message>
    <message>
        <source>Показаны первые %1 из %2 способов.</source>
        <translation>The first %1 of %2 ways are shown.</translation>
    </message>
    <message>
        <source>Ни одного способа нет: строку нельзя разбить на кодовые слова.</source>
        <translation>There is no way: the string cannot be split into code words.</translation>
    </message>
    <message>
        <source>Кроме буквы %1 код ещё нужен букве %2: после выбора должно остаться свободное место (сумма 2^(−длина) меньше 1).</source>
        <translation>Besides the letter %1, the letter %2 needs a code too: room must remain after the choice (the sum of 2^(−length) below 1).</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>Упакованный файл успешно сохранён под именем %1.</source>
        <translation>The packed file was saved as %1.</translation>
    </message>
    <message>
        <source>Размер исходного файла %1</source>
        <translation>Original file size %1</translation>
    </message>
    <message>
        <source>Размер сжатого файла %1</source>
        <translation>Compressed file size %1</translation>
    </message>
    <message>
        <source>Коэффициент сжатия %1</source>
        <translation>Compression ratio %1</translation>
    </message>
    <message>
        <source>Файл %1 существует. Выберите другое имя сохраняемого файла.</source>
        <translation>File %1 exists. Choose another name for the file to save.</translation>
    </message>
    <message>
        <source>Файл не заменён: укажите другое имя (-o ИМЯ) или --force.</source>
        <translation>The file was not replaced: give another name (-o NAME) or --force.</translation>
    </message>
    <message>
        <source>Распакованный файл успешно сохранён под именем %1.</source>
        <translation>The unpacked file was saved as %1.</translation>
    </message>
</context>
<context>
    <name>HuffmanBatch</name>
    <message>
        <source>Справка: huffman --help</source>
        <translation>Help: huffman --help</translation>
    </message>
    <message>
        <source>Не указана команда: compress, decompress, analyse или fano.</source>
        <translation>No command given: compress, decompress, analyse or fano.</translation>
    </message>
    <message>
        <source>Неизвестная команда &quot;%1&quot;: ожидается compress, decompress, analyse или fano.</source>
        <translation>Unknown command &quot;%1&quot;: expected compress, decompress, analyse or fano.</translation>
    </message>
    <message>
        <source>Не указан файл.</source>
        <translation>No file given.</translation>
    </message>
    <message>
        <source>Лишние аргументы: %1</source>
        <translation>Unexpected arguments: %1</translation>
    </message>
    <message>
        <source>Вместо имени файла указана пустая строка.</source>
        <translation>An empty string was given instead of a file name.</translation>
    </message>
    <message>
        <source>После -o нужно указать имя файла.</source>
        <translation>-o needs a file name after it.</translation>
    </message>
    <message>
        <source>Параметры --method и --all-bytes относятся только к команде compress.</source>
        <translation>The options --method and --all-bytes apply only to the compress command.</translation>
    </message>
    <message>
        <source>Команда analyse ничего не записывает: параметры -o и --force к ней не относятся.</source>
        <translation>The analyse command writes nothing: the options -o and --force do not apply to it.</translation>
    </message>
    <message>
        <source>Недостаточно памяти.</source>
        <translation>Not enough memory.</translation>
    </message>
    <message>
        <source>Внутренняя ошибка: %1</source>
        <translation>Internal error: %1</translation>
    </message>
    <message>
        <source>Неизвестный метод &quot;%1&quot;: укажите huffman, shannon-fano или lzw.</source>
        <translation>Unknown method &quot;%1&quot;: use huffman, shannon-fano or lzw.</translation>
    </message>
    <message>
        <source>Параметр --all-bytes (&quot;256 символов&quot;) относится только к методу LZW.</source>
        <translation>The option --all-bytes (&quot;256 symbols&quot;) applies only to the LZW method.</translation>
    </message>
    <message>
        <source>Сжатие файлов по методам Хаффмана, Шеннона-Фано и LZW.

Использование:
  huffman compress [--method huffman|shannon-fano|lzw] [--all-bytes] ФАЙЛ [-o ВЫХОД] [--force]
  huffman decompress ФАЙЛ [-o ВЫХОД] [--force]
  huffman analyse ФАЙЛ
  huffman fano ... (задачи на условие Фано, см. ниже)
  huffman --help | --version

Команды:
  compress     сжать файл; без -o сжатый файл сохраняется рядом с исходным
               (report.doc -&gt; report.doc.huf, .shf или .lzw; a.huf -&gt; a.huf2)
  decompress   распаковать файл .huf, .shf или .lzw (метод узнаётся по файлу);
               без -o файл сохраняется рядом со сжатым под записанным в нём именем
  analyse      энтропия файла и предел сжатия при побайтном кодировании

Параметры:
  -m, --method МЕТОД  метод сжатия: huffman (по умолчанию), shannon-fano или lzw
  --all-bytes         LZW: начальный словарь из всех 256 символов
  -o, --output ВЫХОД  имя сохраняемого файла
  -f, --force         заменить существующий файл (без него существующий файл
                      не заменяется и команда завершается с ошибкой)
  -h, --help          эта справка
  -v, --version       версия программы
  --lang ru|en        язык сообщений: русский или английский

Код завершения: 0 - успешно; 1 - ошибка, ничего не записано; 2 - неверная командная
строка; 3 - сжатые данные повреждены (&quot;Ошибка!&quot;), восстановленные байты сохранены.
</source>
        <translation>File compression by the Huffman, Shannon-Fano and LZW methods.

Usage:
  huffman compress [--method huffman|shannon-fano|lzw] [--all-bytes] FILE [-o OUTPUT] [--force]
  huffman decompress FILE [-o OUTPUT] [--force]
  huffman analyse FILE
  huffman fano ... (tasks on the Fano condition, see below)
  huffman --help | --version

Commands:
  compress     compress a file; without -o the compressed file is saved beside the original
               (report.doc -&gt; report.doc.huf, .shf or .lzw; a.huf -&gt; a.huf2)
  decompress   decompress a .huf, .shf or .lzw file (the method is read from the file);
               without -o the file is saved beside the compressed one under the name it stores
  analyse      the file&apos;s entropy and its compression limit with byte-wise coding

Options:
  -m, --method METHOD  compression method: huffman (the default), shannon-fano or lzw
  --all-bytes          LZW: a starting dictionary of all 256 symbols
  -o, --output OUTPUT  name of the file to save
  -f, --force          replace an existing file (without it an existing file is not
                       replaced and the command fails)
  -h, --help           this help
  -v, --version        the program&apos;s version
  --lang ru|en         language of the messages: Russian or English

Exit status: 0 - success; 1 - error, nothing written; 2 - invalid command line;
3 - the compressed data is damaged (&quot;Error!&quot;), the restored bytes were saved.
</translation>
    </message>
</context>
<context>
    <name>HuffmanFileCommands</name>
    <message>
        <source>Файл %1 существует. Выберите другое имя файла.</source>
        <translation>File %1 exists. Choose another file name.</translation>
    </message>
</context>
<context>
    <name>PluralCount</name>
    <message numerus="yes">
        <source>%1 байт</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 байта</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 байтов</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 бит</source>
        <translation>
            <numerusform>%1 bit</numerusform>
            <numerusform>%1 bits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 бита</source>
        <translation>
            <numerusform>%1 bit</numerusform>
            <numerusform>%1 bits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 битов</source>
        <translation>
            <numerusform>%1 bit</numerusform>
            <numerusform>%1 bits</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RleBatch</name>
    <message>
        <source>Использование:
  rle pack ФАЙЛ [-o ИМЯ] [--force]    упаковать файл (по умолчанию в ФАЙЛ.rle рядом с ним)
  rle unpack ФАЙЛ [-o ИМЯ] [--force]  распаковать файл под записанным в нём именем рядом с ним
  rle --help                          эта справка
  rle --version                       версия программы

  -o, --output ИМЯ  сохранить результат под этим именем
  -f, --force       заменить существующий файл (без этого ключа он не заменяется)
  --lang ru|en      язык сообщений: русский или английский

Без аргументов rle открывает своё окно.
</source>
        <translation>Usage:
  rle pack FILE [-o NAME] [--force]    pack a file (by default into FILE.rle beside it)
  rle unpack FILE [-o NAME] [--force]  unpack a file beside it, under the name it stores
  rle --help                           this help
  rle --version                        the program&apos;s version

  -o, --output NAME  save the result under this name
  -f, --force        replace an existing file (without this option it is not replaced)
  --lang ru|en       language of the messages: Russian or English

Without arguments rle opens its window.
</translation>
    </message>
    <message>
        <source>Не указана команда: pack или unpack.</source>
        <translation>No command given: pack or unpack.</translation>
    </message>
    <message>
        <source>Неизвестная команда &quot;%1&quot;: ожидается pack или unpack.</source>
        <translation>Unknown command &quot;%1&quot;: expected pack or unpack.</translation>
    </message>
    <message>
        <source>Не указан файл.</source>
        <translation>No file given.</translation>
    </message>
    <message>
        <source>Можно указать только один файл.</source>
        <translation>Only one file can be given.</translation>
    </message>
    <message>
        <source>Вместо имени файла указана пустая строка.</source>
        <translation>An empty string was given instead of a file name.</translation>
    </message>
    <message>
        <source>После -o нужно указать имя файла.</source>
        <translation>-o needs a file name after it.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для обработки файла.</source>
        <translation>Not enough memory to process the file.</translation>
    </message>
</context>
<context>
    <name>RleFileCommands</name>
    <message>
        <source>Имя файла &quot;%1&quot; длиннее 255 байтов: его нельзя записать в упакованный файл.</source>
        <translation>The file name &quot;%1&quot; is longer than 255 bytes: it cannot be written into the packed file.</translation>
    </message>
    <message>
        <source>Файл %1 существует. Выберите другое имя для сжатого файла.</source>
        <translation>File %1 exists. Choose another name for the compressed file.</translation>
    </message>
</context>
<context>
    <name>StoredName</name>
    <message>
        <source>В упакованном файле записано недопустимое имя файла &quot;%1&quot;. Файл не распакован.</source>
        <translation>The packed file stores an invalid file name &quot;%1&quot;. The file was not unpacked.</translation>
    </message>
</context>
<context>
    <name>TBitErrorForm</name>
    <message>
        <source>Метод Хаффмана</source>
        <translation>Huffman&apos;s method</translation>
    </message>
    <message>
        <source>Метод Шеннона-Фано</source>
        <translation>The Shannon-Fano method</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Ошибка в бите</source>
        <translation>A Bit Error</translation>
    </message>
    <message>
        <source>Щёлкните по биту, чтобы заменить его противоположным: 0 на 1, 1 на 0. Точки стоят между кодами так, как их читает декодер.</source>
        <translation>Click a bit to turn it into the other one: 0 into 1, 1 into 0. The dots stand between the codes as the decoder reads them.</translation>
    </message>
    <message>
        <source>Случайная ошибка</source>
        <translation>Random error</translation>
    </message>
    <message>
        <source>Заменить противоположным случайно выбранный бит</source>
        <translation>Turn a bit chosen at random into the other one</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Вернуть все биты, какими их записал кодер</source>
        <translation>Put every bit back as the coder wrote it</translation>
    </message>
    <message>
        <source>Текст, который декодер получает из этих битов (отличия отмечены):</source>
        <translation>The text the decoder gets from these bits (differences marked):</translation>
    </message>
    <message>
        <source>Нет упакованного текста: наберите текст в главном окне и упакуйте его (F4).</source>
        <translation>No packed text: type a text in the main window and pack it (F4).</translation>
    </message>
    <message>
        <source>%1: %2, %3 текста.</source>
        <translation>%1: %2, %3 of text.</translation>
    </message>
    <message>
        <source>Текст длинный: опыт ведётся над началом строки битов, до конца целого кода (из %1 упакованного текста).</source>
        <translation>The text is long: the experiment works on the start of the bit string, up to the end of a whole code (of the packed text&apos;s %1).</translation>
    </message>
    <message>
        <source>Все биты такие, какими их записал кодер: текст декодируется без отличий.</source>
        <translation>Every bit is as the coder wrote it: the text decodes without a difference.</translation>
    </message>
    <message>
        <source>Изменено битов: %1. Отмечено символов: %2.</source>
        <translation>Bits changed: %1. Characters marked: %2.</translation>
    </message>
    <message>
        <source>Кодов, чей текст стал другим: %1.</source>
        <translation>Codes whose text changed: %1.</translation>
    </message>
    <message>
        <source>Кодов до возврата в такт: %1.</source>
        <translation>Codes until back in step: %1.</translation>
    </message>
    <message>
        <source>Кодов не в такт: %1; до конца строки декодер в такт не вернулся.</source>
        <translation>Codes out of step: %1; the decoder did not get back in step before the end of the string.</translation>
    </message>
    <message>
        <source>Символов в тексте: было %1, стало %2.</source>
        <translation>Characters in the text: %1 before, %2 now.</translation>
    </message>
    <message>
        <source>Декодирование закончилось как обычно: последний код целый.</source>
        <translation>Decoding ended as usual: the last code is whole.</translation>
    </message>
    <message>
        <source>Последние биты не составили целого кода: декодер прочёл их как меньшее число.</source>
        <translation>The last bits did not make a whole code: the decoder read them as a smaller number.</translation>
    </message>
    <message>
        <source>Последние биты не составили целого кода, и декодер сообщает: «%1»</source>
        <translation>The last bits did not make a whole code, and the decoder says: “%1”</translation>
    </message>
    <message>
        <source>Декодер остановился на коде, которого в словаре ещё нет, и сообщает: «%1»</source>
        <translation>The decoder stopped at a code its dictionary does not have yet, and says: “%1”</translation>
    </message>
</context>
<context>
    <name>TCompareChart</name>
    <message>
        <source>данные</source>
        <translation>data</translation>
    </message>
    <message>
        <source>служебная часть</source>
        <translation>overhead</translation>
    </message>
    <message>
        <source>текст без сжатия</source>
        <translation>uncompressed text</translation>
    </message>
    <message>
        <source>предел по энтропии</source>
        <translation>entropy limit</translation>
    </message>
</context>
<context>
    <name>TCompareForm</name>
    <message>
        <source>Хаффмана</source>
        <translation>Huffman</translation>
    </message>
    <message>
        <source>Шеннона-Фано</source>
        <translation>Shannon-Fano</translation>
    </message>
    <message>
        <source>LZW, растущие коды</source>
        <translation>LZW, growing codes</translation>
    </message>
    <message>
        <source>LZW, коды одной длины</source>
        <translation>LZW, fixed-width codes</translation>
    </message>
    <message>
        <source>LZW, 256 символов, растущие коды</source>
        <translation>LZW, 256 symbols, growing codes</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Данные,
бит</source>
        <translation>Data,
bits</translation>
    </message>
    <message>
        <source>Служебная
часть, бит</source>
        <translation>Overhead,
bits</translation>
    </message>
    <message>
        <source>Всего,
бит</source>
        <translation>Total,
bits</translation>
    </message>
    <message>
        <source>Коэффициент
сжатия</source>
        <translation>Compression
ratio</translation>
    </message>
    <message>
        <source>Бит
на символ</source>
        <translation>Bits
per symbol</translation>
    </message>
    <message>
        <source>Сравнение методов</source>
        <translation>Method Comparison</translation>
    </message>
    <message>
        <source>Сравнивать пока нечего: наберите текст в главном окне и упакуйте его (F4).</source>
        <translation>Nothing to compare yet: type a text in the main window and pack it (F4).</translation>
    </message>
    <message>
        <source>Текст: %1 = %2 без сжатия.</source>
        <translation>Text: %1 = %2 uncompressed.</translation>
    </message>
    <message>
        <source>Без сжатия</source>
        <translation>Uncompressed</translation>
    </message>
    <message>
        <source>Предел по энтропии</source>
        <translation>Entropy limit</translation>
    </message>
    <message>
        <source>С учётом
служебной части</source>
        <translation>Including
overhead</translation>
    </message>
    <message>
        <source>* RLE — так, как упаковывает программа rle, но без заголовка файла .rle (подписи «RLE1.0» и имени файла); служебной части у RLE нет. Служебная часть у методов Хаффмана и Шеннона-Фано — упакованное дерево кодов, у LZW — таблица символов текста (по 8 битов на символ; с 256 символами она не нужна). Коэффициент сжатия показывает, во сколько раз текст без сжатия (8 битов на символ) длиннее упакованного.</source>
        <translation>* RLE as the rle program packs, but without the header of an .rle file (the signature “RLE1.0” and the file name); RLE has no overhead. The overhead of the Huffman and Shannon-Fano methods is the packed code tree; that of LZW is the table of the text&apos;s symbols (8 bits per symbol; with 256 symbols it is not needed). The compression ratio is the size of the uncompressed text (8 bits per symbol) divided by the size of the packed data.</translation>
    </message>
    <message>
        <source>Теоретический предел (энтропия текста): %1 бита на символ, на весь текст %2 бита (энтропия × длина текста).</source>
        <translation>Theoretical limit (the entropy of the text): %1 bits per symbol, %2 bits for the whole text (entropy × text length).</translation>
    </message>
</context>
<context>
    <name>TFanoForm</name>
    <message>
        <source>Практикум по префиксным кодам</source>
        <translation>Prefix-code workshop</translation>
    </message>
    <message>
        <source>Условие:</source>
        <translation>Condition:</translation>
    </message>
    <message>
        <source>прямое: ни одно слово не начало другого</source>
        <translation>direct: no word begins another</translation>
    </message>
    <message>
        <source>обратное: ни одно слово не конец другого</source>
        <translation>reverse: no word ends another</translation>
    </message>
    <message>
        <source>Буква</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Сколько раз</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Из текста</source>
        <translation>From text</translation>
    </message>
    <message>
        <source>Коды Хаффмана</source>
        <translation>Huffman codes</translation>
    </message>
    <message>
        <source>Коды Шеннона-Фано</source>
        <translation>Shannon-Fano codes</translation>
    </message>
    <message>
        <source>Буквы текста главного окна и сколько раз каждая встречается</source>
        <translation>The letters of the main window&apos;s text and how often each occurs</translation>
    </message>
    <message>
        <source>Коды, которые метод Хаффмана даёт тексту главного окна</source>
        <translation>The codes Huffman&apos;s method gives the main window&apos;s text</translation>
    </message>
    <message>
        <source>Коды, которые метод Шеннона-Фано даёт тексту главного окна</source>
        <translation>The codes the Shannon-Fano method gives the main window&apos;s text</translation>
    </message>
    <message>
        <source>Задача:</source>
        <translation>Task:</translation>
    </message>
    <message>
        <source>Проверить условие</source>
        <translation>Check the condition</translation>
    </message>
    <message>
        <source>Самый короткий код буквы</source>
        <translation>Shortest code for a letter</translation>
    </message>
    <message>
        <source>Наименьшее число битов сообщения</source>
        <translation>Fewest bits of a message</translation>
    </message>
    <message>
        <source>Наименьшая сумма длин кодов</source>
        <translation>Least sum of code lengths</translation>
    </message>
    <message>
        <source>Раскодировать строку битов</source>
        <translation>Decode a bit string</translation>
    </message>
    <message>
        <source>Ещё буквы:</source>
        <translation>More letters:</translation>
    </message>
    <message>
        <source>Другие буквы алфавита, которым тоже нужны коды</source>
        <translation>Further letters of the alphabet that need codes too</translation>
    </message>
    <message>
        <source>Вписать найденные коды в таблицу</source>
        <translation>Write the codes found into the table</translation>
    </message>
    <message>
        <source>Решить</source>
        <translation>Solve</translation>
    </message>
    <message>
        <source>Буква %1 стоит в таблице дважды: считается первая строка.</source>
        <translation>The letter %1 stands in the table twice: the first row counts.</translation>
    </message>
    <message>
        <source>Код «%1» буквы %2 — не из цифр 0 и 1: он не учитывается.</source>
        <translation>The code “%1” of the letter %2 is not made of the digits 0 and 1: it is left out.</translation>
    </message>
    <message>
        <source>Нарушение: %1.</source>
        <translation>Breach: %1.</translation>
    </message>
    <message>
        <source>Условие Фано выполнено: ни одно слово не является началом другого.</source>
        <translation>The Fano condition holds: no word is the beginning of another.</translation>
    </message>
    <message>
        <source>Обратное условие Фано выполнено: ни одно слово не является концом другого.</source>
        <translation>The reverse Fano condition holds: no word is the end of another.</translation>
    </message>
    <message>
        <source>Сумма 2^(−длина) = %1. Для любого префиксного кода она не больше 1 и равна 1, когда свободных вершин не осталось.</source>
        <translation>Sum of 2^(−length) = %1. For every prefix code it is at most 1, and it is 1 when no free node is left.</translation>
    </message>
    <message>
        <source>Сообщение из %1 букв займёт %2 бит: в среднем %3 бита на букву, теоретический предел (энтропия) %4.</source>
        <translation>A message of %1 letters takes %2 bits: %3 bits a letter on average, the theoretical limit (entropy) is %4.</translation>
    </message>
    <message>
        <source>свободно</source>
        <translation>free</translation>
    </message>
    <message>
        <source>Дерево кодов: слово — путь от корня (0 — влево, 1 — вправо); пунктиром — свободные места для новых слов.</source>
        <translation>Code tree: a word is the path from the root (0 left, 1 right); dashed boxes are free places for new words.</translation>
    </message>
    <message>
        <source>Дерево перевёрнутых слов (обратное условие): каждое слово читается справа налево; под узлом — слово, как оно записано.</source>
        <translation>Tree of the reversed words (reverse condition): each word is read right to left; under a node, the word as it is written.</translation>
    </message>
    <message>
        <source>В главном окне нет текста: наберите его и упакуйте (F4).</source>
        <translation>The main window has no text: type one and pack it (F4).</translation>
    </message>
    <message>
        <source>Буква:</source>
        <translation>Letter:</translation>
    </message>
    <message>
        <source>Сообщение:</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>Биты:</source>
        <translation>Bits:</translation>
    </message>
    <message>
        <source>Впишите одну букву, для которой нужен код.</source>
        <translation>Type the one letter that needs a code.</translation>
    </message>
    <message>
        <source>У буквы %1 уже есть код %2: задача ищет код для буквы без кода.</source>
        <translation>The letter %1 already has the code %2: the task finds a code for a letter without one.</translation>
    </message>
    <message>
        <source>Впишите сообщение.</source>
        <translation>Type the message.</translation>
    </message>
    <message>
        <source>Строка битов должна состоять из цифр 0 и 1.</source>
        <translation>The bit string must consist of the digits 0 and 1.</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>:/RHELP</source>
        <extracomment>The resource path of the help text in this language: the English text is &quot;:/RHELP_EN&quot;.</extracomment>
        <translation>:/RHELP_EN</translation>
    </message>
    <message>
        <source>Тренажер для изучения алгоритма сжатия RLE</source>
        <translation>RLE Compression Trainer</translation>
    </message>
    <message>
        <source>Тренажер для изучения алгоритмов сжатия Хаффмана и Шеннона-Фано</source>
        <translation>Huffman and Shannon-Fano Compression Trainer</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Алгоритм сжатия RLE</source>
        <translation>RLE Compression Algorithm</translation>
    </message>
    <message>
        <source>%1. Версия %2</source>
        <translation>%1. Version %2</translation>
    </message>
    <message>
        <source> (коэффициент сжатия = %1)</source>
        <translation> (compression ratio = %1)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>RLE-файлы (*.rle)</source>
        <translation>RLE files (*.rle)</translation>
    </message>
    <message>
        <source>Открыть файл для упаковки</source>
        <translation>Open a file to compress</translation>
    </message>
    <message>
        <source>Открыть файл для распаковки</source>
        <translation>Open a file to decompress</translation>
    </message>
    <message>
        <source>Сохранить упакованный файл</source>
        <translation>Save the compressed file</translation>
    </message>
    <message>
        <source>Сохранить распакованный файл</source>
        <translation>Save the decompressed file</translation>
    </message>
    <message>
        <source>Открыть файл для упаковки (F2)</source>
        <translation>Open a file to compress (F2)</translation>
    </message>
    <message>
        <source> Сжать файл    </source>
        <translation> Compress file   </translation>
    </message>
    <message>
        <source>Сжать текст с помощью алгоритма RLE</source>
        <translation>Pack a text with the RLE algorithm</translation>
    </message>
    <message>
        <source>Упаковать текст (F4)</source>
        <translation>Pack the text (F4)</translation>
    </message>
    <message>
        <source>Открыть файл для распаковки (F3)</source>
        <translation>Open a file to decompress (F3)</translation>
    </message>
    <message>
        <source> Распаковать файл   </source>
        <translation> Decompress file  </translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Распаковать данные с помощью алгоритма RLE</source>
        <translation>Unpack data with the RLE algorithm</translation>
    </message>
    <message>
        <source>Распаковать данные (F5)</source>
        <translation>Unpack the data (F5)</translation>
    </message>
    <message>
        <source>В двоичную систему</source>
        <translation>Show in binary</translation>
    </message>
    <message>
        <source>В шестнадцатеричную систему</source>
        <translation>Show in hexadecimal</translation>
    </message>
    <message>
        <source>Учебная программа по информатике</source>
        <translation>Teaching software for informatics</translation>
    </message>
    <message>
        <source>Сайт автора</source>
        <translation>Author&apos;s website</translation>
    </message>
    <message>
        <source>Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW</source>
        <translation>Data Compression by the Huffman, Shannon-Fano and LZW Methods</translation>
    </message>
    <message>
        <source>Сжатые по Хаффману (*.huf*)</source>
        <translation>Huffman compressed (*.huf*)</translation>
    </message>
    <message>
        <source>Сжатые по Шеннону-Фано (*.shf*)</source>
        <translation>Shannon-Fano compressed (*.shf*)</translation>
    </message>
    <message>
        <source>Сжатые методом LZW (*.lzw)</source>
        <translation>LZW compressed (*.lzw)</translation>
    </message>
    <message>
        <source>Метод сжатия</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Хаффмана</source>
        <translation>Huffman</translation>
    </message>
    <message>
        <source>Шеннона-Фано</source>
        <translation>Shannon-Fano</translation>
    </message>
    <message>
        <source>С переменной длиной кода</source>
        <translation>Variable code length</translation>
    </message>
    <message>
        <source>256 символов</source>
        <translation>256 symbols</translation>
    </message>
    <message>
        <source>  Сжать файл   </source>
        <translation>  Compress file  </translation>
    </message>
    <message>
        <source>Распаковать файл</source>
        <translation>Decompress file</translation>
    </message>
    <message>
        <source>  Анализ файла  </source>
        <translation>  Analyse file  </translation>
    </message>
    <message>
        <source>Открыть файл для анализа (F5)</source>
        <translation>Open a file to analyse (F5)</translation>
    </message>
    <message>
        <source>Прервать (Esc)</source>
        <translation>Stop (Esc)</translation>
    </message>
    <message>
        <source>   Текст для кодирования:</source>
        <translation>   Text to encode:</translation>
    </message>
    <message>
        <source>Упакованный текст в виде строки битов:</source>
        <translation>Packed text as a bit string:</translation>
    </message>
    <message>
        <source>   Коды символов</source>
        <translation>   Symbol codes</translation>
    </message>
    <message>
        <source>Дерево кодов (F6)</source>
        <translation>Code tree (F6)</translation>
    </message>
    <message>
        <source>Шаг за шагом (F7)</source>
        <translation>Step by step (F7)</translation>
    </message>
    <message>
        <source>Сравнение методов (F8)</source>
        <translation>Compare the methods (F8)</translation>
    </message>
    <message>
        <source>Вставка</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Замена</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Ввод в шестнадцатеричном редакторе: вставка или замена байтов (клавиша Insert)</source>
        <translation>Typing in the hex editor: inserts or overwrites bytes (the Insert key switches)</translation>
    </message>
    <message>
        <source>Практикум по префиксным кодам (F9)</source>
        <translation>Prefix-code workshop (F9)</translation>
    </message>
    <message>
        <source>Ошибка в бите (F10)</source>
        <translation>A bit error (F10)</translation>
    </message>
    <message>
        <source>Подсветка связи текста и упакованных байтов вернётся после новой упаковки (F4)</source>
        <translation>The text and the packed bytes light each other up again after the next pack (F4)</translation>
    </message>
    <message>
        <source>связь снята: байты изменены</source>
        <translation>link off: bytes edited</translation>
    </message>
</context>
<context>
    <name>TStepForm</name>
    <message>
        <source>Шаг за шагом</source>
        <translation>Step by Step</translation>
    </message>
    <message>
        <source>« Первый</source>
        <translation>« First</translation>
    </message>
    <message>
        <source>К первому шагу</source>
        <translation>To the first step</translation>
    </message>
    <message>
        <source>‹ Назад</source>
        <translation>‹ Back</translation>
    </message>
    <message>
        <source>К предыдущему шагу</source>
        <translation>To the previous step</translation>
    </message>
    <message>
        <source>К следующему шагу</source>
        <translation>To the next step</translation>
    </message>
    <message>
        <source>Последний »</source>
        <translation>Last »</translation>
    </message>
    <message>
        <source>К последнему шагу</source>
        <translation>To the last step</translation>
    </message>
    <message>
        <source>Шаги по порядку</source>
        <translation>The steps in order</translation>
    </message>
    <message>
        <source>Шагов нет: текст пуст.</source>
        <translation>No steps: the text is empty.</translation>
    </message>
    <message>
        <source>Введите текст и упакуйте его: здесь появятся шаги кодирования.</source>
        <translation>Type a text and pack it: the steps of the coding will appear here.</translation>
    </message>
    <message>
        <source>коды растущей длины</source>
        <translation>growing codes</translation>
    </message>
    <message>
        <source>коды одной длины</source>
        <translation>fixed-width codes</translation>
    </message>
    <message>
        <source>алфавит из всех 256 байтов</source>
        <translation>an alphabet of all 256 bytes</translation>
    </message>
    <message numerus="yes">
        <source>%1 код</source>
        <translation>
            <numerusform>%1 code</numerusform>
            <numerusform>%1 codes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 кода</source>
        <translation>
            <numerusform>%1 code</numerusform>
            <numerusform>%1 codes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 кодов</source>
        <translation>
            <numerusform>%1 code</numerusform>
            <numerusform>%1 codes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>алфавит из %1 символа текста</source>
        <translation>
            <numerusform>an alphabet of the text&apos;s %1 symbol</numerusform>
            <numerusform>an alphabet of the text&apos;s %1 symbols</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>алфавит из %1 символов текста</source>
        <translation>
            <numerusform>an alphabet of the text&apos;s %1 symbol</numerusform>
            <numerusform>an alphabet of the text&apos;s %1 symbols</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 объединение узлов</source>
        <translation>
            <numerusform>%1 merge of nodes</numerusform>
            <numerusform>%1 merges of nodes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 объединения узлов</source>
        <translation>
            <numerusform>%1 merge of nodes</numerusform>
            <numerusform>%1 merges of nodes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 объединений узлов</source>
        <translation>
            <numerusform>%1 merge of nodes</numerusform>
            <numerusform>%1 merges of nodes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 деление на части</source>
        <translation>
            <numerusform>%1 split</numerusform>
            <numerusform>%1 splits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 деления на части</source>
        <translation>
            <numerusform>%1 split</numerusform>
            <numerusform>%1 splits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 делений на части</source>
        <translation>
            <numerusform>%1 split</numerusform>
            <numerusform>%1 splits</numerusform>
        </translation>
    </message>
    <message>
        <source>Вперёд ›</source>
        <translation>Next ›</translation>
    </message>
    <message>
        <source>LZW, %1: %2, %3.</source>
        <translation>LZW, %1: %2, %3.</translation>
    </message>
    <message>
        <source>Метод Хаффмана: %1.</source>
        <translation>Huffman&apos;s method: %1.</translation>
    </message>
    <message>
        <source>Метод Шеннона-Фано: %1.</source>
        <translation>Shannon-Fano method: %1.</translation>
    </message>
</context>
<context>
    <name>TStepModel</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Далее</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Бит</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Новая запись</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Веса узлов перед шагом</source>
        <translation>Node weights before the step</translation>
    </message>
    <message>
        <source>Берутся узлы (0 и 1)</source>
        <translation>Nodes taken (0 and 1)</translation>
    </message>
    <message>
        <source>Новый узел</source>
        <translation>New node</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Часть 0</source>
        <translation>Part 0</translation>
    </message>
    <message>
        <source>Часть 1</source>
        <translation>Part 1</translation>
    </message>
    <message>
        <source>Разность сумм</source>
        <translation>Difference of sums</translation>
    </message>
    <message>
        <source>начало</source>
        <translation>start</translation>
    </message>
    <message>
        <source>%1 (%2) и %3 (%4), места %5 и %6</source>
        <translation>%1 (%2) and %3 (%4), places %5 and %6</translation>
    </message>
    <message>
        <source>%1 (%2) → место %3</source>
        <translation>%1 (%2) → place %3</translation>
    </message>
    <message>
        <source>сброс: удалены %1–%2</source>
        <translation>reset: %1–%2 removed</translation>
    </message>
    <message>
        <source>конец текста</source>
        <translation>end of text</translation>
    </message>
    <message>
        <source>словарь полон</source>
        <translation>dictionary full</translation>
    </message>
    <message>
        <source> Символ один: его код — 0, шагов нет.</source>
        <translation> There is only one symbol: its code is 0, there are no steps.</translation>
    </message>
    <message>
        <source>Шаг %1 из %2: </source>
        <translation>Step %1 of %2: </translation>
    </message>
    <message>
        <source>группа %1 делится на %2 и %3: разность сумм %4 — наименьшая.</source>
        <translation>group %1 is split into %2 and %3: the difference of the sums, %4, is the smallest.</translation>
    </message>
    <message>
        <source>Код %1 из %2: </source>
        <translation>Code %1 of %2: </translation>
    </message>
    <message>
        <source>, в словарь добавляется запись %1 %2.</source>
        <translation>, and entry %1 %2 is added to the dictionary.</translation>
    </message>
    <message>
        <source>; словарь полон — следом код сброса.</source>
        <translation>; the dictionary is full, so the reset code comes next.</translation>
    </message>
    <message numerus="yes">
        <source>%1 лист</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 листа</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 листьев</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 шаг</source>
        <translation>
            <numerusform>%1 step</numerusform>
            <numerusform>%1 steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 шага</source>
        <translation>
            <numerusform>%1 step</numerusform>
            <numerusform>%1 steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 шагов</source>
        <translation>
            <numerusform>%1 step</numerusform>
            <numerusform>%1 steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 запись</source>
        <translation>
            <numerusform>%1 entry</numerusform>
            <numerusform>%1 entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 записи</source>
        <translation>
            <numerusform>%1 entry</numerusform>
            <numerusform>%1 entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 записей</source>
        <translation>
            <numerusform>%1 entry</numerusform>
            <numerusform>%1 entries</numerusform>
        </translation>
    </message>
    <message>
        <source>дальше коды по %1</source>
        <translation>codes of %1 from here on</translation>
    </message>
    <message>
        <source>Начало: %1, веса %2. Листья стоят по убыванию веса, листья с равным весом — по возрастанию кода символа.</source>
        <translation>Start: %1, weights %2. The leaves stand in order of decreasing weight, leaves of equal weight in order of increasing symbol code.</translation>
    </message>
    <message>
        <source>Начало: одна группа из всех символов, %1. Символы стоят по убыванию числа повторений, символы с равным числом — по возрастанию кода.</source>
        <translation>Start: one group of all the symbols, %1. The symbols stand in order of decreasing count, symbols with equal counts in order of increasing code.</translation>
    </message>
    <message>
        <source> На каждом шаге объединяются два последних узла списка; из узлов с равным весом берутся последние, а новый узел встаёт после всех узлов, которые тяжелее его или весят столько же.</source>
        <translation> Each step merges the last two nodes of the list; of nodes with equal weights the last ones are taken, and the new node goes after every node that is heavier or weighs the same.</translation>
    </message>
    <message>
        <source> Каждая группа делится на две части подряд с наименьшей разностью сумм; если две границы дают одну разность, берётся первая.</source>
        <translation> Each group is split into two consecutive parts whose sums differ least; if two split points give the same difference, the first one is taken.</translation>
    </message>
    <message>
        <source> Всего %1.</source>
        <translation> %1 in all.</translation>
    </message>
    <message>
        <source>объединяются два последних узла списка: %1 с весом %2 получает бит 0, %3 с весом %4 — бит 1.</source>
        <translation>the last two nodes of the list are merged: %1 of weight %2 gets the bit 0, %3 of weight %4 the bit 1.</translation>
    </message>
    <message>
        <source> Узел %1 тоже весит %2, но стоит в списке раньше: из узлов с равным весом берутся последние.</source>
        <translation> Node %1 also weighs %2 but stands earlier in the list: of nodes with equal weights the last ones are taken.</translation>
    </message>
    <message>
        <source> Получается корень дерева с весом %1.</source>
        <translation> This makes the root of the tree, of weight %1.</translation>
    </message>
    <message>
        <source> Новый узел %1 с весом %2 встаёт на место %3 — после всех узлов, которые тяжелее его или весят столько же.</source>
        <translation> The new node %1 of weight %2 takes place %3, after every node that is heavier or weighs the same.</translation>
    </message>
    <message>
        <source> Граница после %1 даёт ту же разность %2; из двух границ берётся первая.</source>
        <translation> The split after %1 gives the same difference, %2; of the two split points the first is taken.</translation>
    </message>
    <message>
        <source>словарь полон (%1) — пишется код сброса %2; записи %3–%4 удаляются, и в словарь, снова начатый с алфавита, добавляется запись %5 %6.</source>
        <translation>the dictionary is full (%1): the reset code %2 is written; entries %3–%4 are removed, and entry %5 %6 is added to the dictionary, which starts again from the alphabet.</translation>
    </message>
    <message>
        <source>строка %1 с позиции %2 доходит до конца текста — пишется её код %3.</source>
        <translation>the string %1 from position %2 runs to the end of the text: its code %3 is written.</translation>
    </message>
    <message>
        <source>самая длинная известная строка с позиции %1 — %2, за ней %3; пишется её код %4</source>
        <translation>the longest known string from position %1 is %2, followed by %3; its code %4 is written</translation>
    </message>
    <message>
        <source> Записей стало больше, чем умещается в %1: дальше коды по %2.</source>
        <translation> There are now more entries than codes of %1 can number: from here on the codes are %2 long.</translation>
    </message>
</context>
<context>
    <name>TTreeForm</name>
    <message>
        <source>Дерево кодов</source>
        <translation>Code Tree</translation>
    </message>
    <message>
        <source>По размеру окна</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Дерево целиком (Ctrl+0)</source>
        <translation>The whole tree (Ctrl+0)</translation>
    </message>
    <message>
        <source>Крупнее (Ctrl+плюс, Ctrl+колесо)</source>
        <translation>Zoom in (Ctrl+plus, Ctrl+wheel)</translation>
    </message>
    <message>
        <source>Мельче (Ctrl+минус, Ctrl+колесо)</source>
        <translation>Zoom out (Ctrl+minus, Ctrl+wheel)</translation>
    </message>
    <message>
        <source>Сохранить рисунок…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Сохранить рисунок дерева в файл PNG или SVG</source>
        <translation>Save the picture of the tree as a PNG or SVG file</translation>
    </message>
    <message>
        <source>Дерево большое: чтобы прочитать подписи, увеличьте рисунок (Ctrl+колесо мыши над нужным местом или Ctrl+плюс) и прокрутите его.</source>
        <translation>The tree is large: to read the labels, zoom in (Ctrl+mouse wheel over the place you want, or Ctrl+plus) and scroll the picture.</translation>
    </message>
    <message>
        <source>Дерево кодов пока не построено: наберите текст в главном окне и упакуйте его (F4) методом Хаффмана или Шеннона-Фано.</source>
        <translation>No code tree has been built yet: type a text in the main window and pack it (F4) by the Huffman or Shannon-Fano method.</translation>
    </message>
    <message>
        <source>Хаффмана</source>
        <translation>Huffman</translation>
    </message>
    <message>
        <source>Шеннона-Фано</source>
        <translation>Shannon-Fano</translation>
    </message>
    <message>
        <source>Дерево пока пусто.</source>
        <translation>The tree is empty so far.</translation>
    </message>
    <message>
        <source>Сохранить рисунок дерева</source>
        <translation>Save the picture of the tree</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>дерево.png</source>
        <translation>tree.png</translation>
    </message>
    <message numerus="yes">
        <source>%1 лист</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 листа</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 листьев</source>
        <translation>
            <numerusform>%1 leaf</numerusform>
            <numerusform>%1 leaves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 дерево</source>
        <translation>
            <numerusform>%1 tree</numerusform>
            <numerusform>%1 trees</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 дерева</source>
        <translation>
            <numerusform>%1 tree</numerusform>
            <numerusform>%1 trees</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 деревьев</source>
        <translation>
            <numerusform>%1 tree</numerusform>
            <numerusform>%1 trees</numerusform>
        </translation>
    </message>
    <message>
        <source>У метода LZW нет дерева кодов: его коды — номера строк словаря, и все коды одной длины (или длина растёт вместе со словарём).

Как LZW читает текст и пополняет словарь, показывает окно «Шаг за шагом» (F7 в главном окне).</source>
        <translation>LZW has no code tree: its codes are the numbers of dictionary entries, and all codes have one width (or the width grows with the dictionary).

How LZW reads the text and adds to its dictionary is shown in the “Step by Step” window (F7 in the main window).</translation>
    </message>
    <message>
        <source>Дерево кодов по методу %1, %2. В узле — вес (сколько раз встречаются символы под ним); в листе — символ, число повторений и код.</source>
        <translation>Code tree of the %1 method, %2. A node shows its weight (how many times the symbols below it occur); a leaf shows its symbol, its count and its code.</translation>
    </message>
    <message>
        <source>Дерево в процессе построения: пока %1. Коды станут известны, когда дерево будет достроено.</source>
        <translation>The tree is being built: %1 so far. The codes will be known once the tree is complete.</translation>
    </message>
    <message>
        <source>Не удалось нарисовать рисунок для файла %1: не хватило памяти. Сохраните рисунок в формате SVG.</source>
        <translation>Could not draw the picture for file %1: not enough memory. Save the picture as SVG.</translation>
    </message>
    <message>
        <source>Не удалось записать рисунок в формате PNG для файла %1.</source>
        <translation>Could not encode the PNG picture for file %1.</translation>
    </message>
    <message>
        <source>Файл %1 существует. Выберите другое имя для рисунка.</source>
        <translation>File %1 exists. Choose another name for the picture.</translation>
    </message>
</context>
<context>
    <name>TTreeView</name>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
</context>
<context>
    <name>TextPack</name>
    <message>
        <source>%1 (основная часть) + %2 (дерево кодов)</source>
        <translation>%1 (main part) + %2 (code tree)</translation>
    </message>
    <message>
        <source>Средняя длина кода %1 бит, теоретический предел: %2 бит</source>
        <translation>Mean code length %1 bits, theoretical limit: %2 bits</translation>
    </message>
    <message>
        <source>Коэффициент сжатия %1, с учетом дерева кодов: %2</source>
        <translation>Compression ratio %1, including the code tree: %2</translation>
    </message>
    <message>
        <source>Предельный коэффициент сжатия: %1</source>
        <translation>Limiting compression ratio: %1</translation>
    </message>
    <message>
        <source>Коэффициент сжатия %1</source>
        <translation>Compression ratio %1</translation>
    </message>
    <message>
        <source>%1 (основная часть) + %2 (таблица символов)</source>
        <translation>%1 (main part) + %2 (symbol table)</translation>
    </message>
    <message>
        <source>Коэффициент сжатия %1, с учетом таблицы символов %2</source>
        <translation>Compression ratio %1, including the symbol table %2</translation>
    </message>
</context>
<context>
    <name>UserDialogs</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Папка:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Имя файла:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Тип файлов:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Файл %1 доступен только для чтения.
Выберите другое имя.</source>
        <translation>File %1 is read-only.
Choose another name.</translation>
    </message>
    <message>
        <source>Файл %1 уже существует.
Заменить его?</source>
        <translation>File %1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>ViewerSupport</name>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>Файл %1 слишком большой (%2). Можно обработать файл размером не больше %3.</source>
        <translation>File %1 is too large (%2). Files of at most %3 can be processed.</translation>
    </message>
    <message>
        <source>Не могу открыть файл %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Не могу прочитать файл %1</source>
        <translation>Cannot read file %1</translation>
    </message>
    <message>
        <source>%1 — не файл, а канал или устройство: такой источник можно прочитать только один раз, а сжатие читает файл дважды. Сохраните данные в файл и сожмите его.</source>
        <translation>%1 is not a file but a pipe or a device: such a source can be read only once, and compression reads a file twice. Save the data to a file and compress that.</translation>
    </message>
    <message>
        <source>Файл %1 существует.</source>
        <translation>File %1 exists.</translation>
    </message>
    <message>
        <source>%1 — не файл, а папка, устройство или канал: сохранить под этим именем нельзя. Выберите другое имя.</source>
        <translation>%1 is not a file but a folder, a device or a pipe: nothing can be saved under this name. Choose another name.</translation>
    </message>
    <message>
        <source>Не могу создать файл %1</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>%1 — не файл, а канал, устройство или сокет: программа открывает только обычные файлы. Выберите другой файл.</source>
        <translation>%1 is not a file but a pipe, a device or a socket: the program opens regular files only. Choose another file.</translation>
    </message>
</context>
<context>
    <name>Zoom</name>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Крупнее</source>
        <translation>Larger</translation>
    </message>
    <message>
        <source>Мельче</source>
        <translation>Smaller</translation>
    </message>
    <message>
        <source>Обычный размер</source>
        <translation>Designed size</translation>
    </message>
</context>
</TS>
