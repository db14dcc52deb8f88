<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Library</name>
    <message>
        <source>Wave length: %1 bytes</source>
        <translation>Длина записи: %1 байт</translation>
    </message>
    <message>
        <source>Wave rate: %1 Hz</source>
        <translation>Частота записи: %1 Гц</translation>
    </message>
    <message>
        <source>Wave time: %1</source>
        <translation>Время звучания: %1</translation>
    </message>
    <message>
        <source>Total size: %1 ZAV-disks</source>
        <translation>Всего ZAV-дисков: %1</translation>
    </message>
    <message>
        <source>Incorrect wave file!</source>
        <translation>Неверный wave-файл!</translation>
    </message>
    <message>
        <source>Error reading file!</source>
        <translation>Ошибка чтения файла!</translation>
    </message>
    <message>
        <source>%1: its header announces %2 sample bytes, %3 more than the file holds; the disks hold the %4 there are</source>
        <translation>%1: заголовок объявляет %2 байт отсчётов, на %3 больше, чем есть в файле; на диски пойдут имеющиеся %4</translation>
    </message>
    <message>
        <source>%1: the wave holds no samples: no disk written</source>
        <translation>%1: в записи нет отсчётов: диски не записаны</translation>
    </message>
    <message>
        <source>Track name on the disk: %1</source>
        <translation>Название на диске: %1</translation>
    </message>
    <message>
        <source>Time on the disk: %1</source>
        <translation>Время на диске: %1</translation>
    </message>
    <message>
        <source>Converted from %1 Hz %2 %3 to %4 Hz 8-bit mono</source>
        <translation>Преобразовано: %1 Гц, %2, %3 → %4 Гц, 8 бит, моно</translation>
    </message>
    <message>
        <source>%1: the level is not changed: the import cannot read this wave&apos;s format, so its samples are taken as they stand</source>
        <translation>%1: уровень не изменён: импорт не читает формат этого файла, отсчёты взяты как есть</translation>
    </message>
    <message>
        <source>Loudness %1 LUFS, brought to %2 LUFS with %3 dB</source>
        <translation>Громкость %1 LUFS, доведена до %2 LUFS усилением %3 дБ</translation>
    </message>
    <message>
        <source>the loudness cannot be measured (silence): the level is not changed</source>
        <translation>громкость не измерить (тишина): уровень не изменён</translation>
    </message>
    <message>
        <source>reaching the loudness needs %1 dB; held at %2 dB</source>
        <translation>для нужной громкости требуется %1 дБ; ограничено %2 дБ</translation>
    </message>
    <message>
        <source>normalising needs %1 dB; held at %2 dB</source>
        <translation>нормализации требуется %1 дБ; ограничено %2 дБ</translation>
    </message>
    <message numerus="yes">
        <source>%n samples (%2 %) clipped at %3 dB</source>
        <translation>
            <numerusform>%n отсчёт (%2 %) обрезан при усилении %3 дБ</numerusform>
            <numerusform>%n отсчёта (%2 %) обрезаны при усилении %3 дБ</numerusform>
            <numerusform>%n отсчётов (%2 %) обрезаны при усилении %3 дБ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the limiter lowered %n samples (%2 %), at most %3 dB</source>
        <translation>
            <numerusform>лимитер снизил %n отсчёт (%2 %), не более чем на %3 дБ</numerusform>
            <numerusform>лимитер снизил %n отсчёта (%2 %), не более чем на %3 дБ</numerusform>
            <numerusform>лимитер снизил %n отсчётов (%2 %), не более чем на %3 дБ</numerusform>
        </translation>
    </message>
    <message>
        <source>the conversion was cancelled</source>
        <translation>преобразование отменено</translation>
    </message>
    <message>
        <source>Left out %1 of silence at the start, %2 at the end</source>
        <translation>Убрана тишина: %1 в начале, %2 в конце</translation>
    </message>
    <message numerus="yes">
        <source>Fitted into %n disks at %2 Hz</source>
        <translation>
            <numerusform>Уложено в %n диск на %2 Гц</numerusform>
            <numerusform>Уложено в %n диска на %2 Гц</numerusform>
            <numerusform>Уложено в %n дисков на %2 Гц</numerusform>
        </translation>
    </message>
    <message>
        <source>the range %1 to %2 is not within %3, which lasts %4</source>
        <translation>отрезок от %1 до %2 выходит за пределы %3 (длительность %4)</translation>
    </message>
    <message>
        <source>the range %1 to %2 of %3, which lasts %4, is empty</source>
        <translation>отрезок от %1 до %2 в %3 (длительность %4) пуст</translation>
    </message>
    <message numerus="yes">
        <source>%1 does not fit into %n disks: at %3 Hz it needs %4</source>
        <translation>
            <numerusform>%1 не умещается в %n диск: на %3 Гц нужно дисков: %4</numerusform>
            <numerusform>%1 не умещается в %n диска: на %3 Гц нужно дисков: %4</numerusform>
            <numerusform>%1 не умещается в %n дисков: на %3 Гц нужно дисков: %4</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is silence below %2 dBFS: nothing is left to convert</source>
        <translation>%1 — тишина ниже %2 dBFS: преобразовывать нечего</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: the sample rate is 0</source>
        <translation>%1: частота дискретизации равна 0</translation>
    </message>
    <message>
        <source>%1: not a recording that can be read: it starts as MPEG audio does, but no frame of it decodes</source>
        <translation>%1: запись не читается: она начинается как MPEG-аудио, но ни один кадр не декодируется</translation>
    </message>
    <message>
        <source>%1: the stream changes its rate or channels midway</source>
        <translation>%1: поток меняет частоту или число каналов посередине</translation>
    </message>
    <message>
        <source>%1: cannot resample: %2</source>
        <translation>%1: не удалось передискретизировать: %2</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: unreadable data after %2</source>
        <translation>%1: запись повреждена: нечитаемые данные после %2</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: unreadable data after %2 of %3</source>
        <translation>%1: запись повреждена: нечитаемые данные после %2 из %3</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: unreadable data after %2, short of a length no file of its size can hold</source>
        <translation>%1: запись повреждена: нечитаемые данные после %2, а заявленная длина невозможна для файла такого размера</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: it ends after %2 of %3</source>
        <translation>%1: запись повреждена: она обрывается на %2 из %3</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: it ends after %2, short of a length no file of its size can hold</source>
        <translation>%1: запись повреждена: она обрывается на %2, а заявленная длина невозможна для файла такого размера</translation>
    </message>
    <message>
        <source>%1: the recording is damaged: it ends inside the header of its samples</source>
        <translation>%1: запись повреждена: она обрывается внутри заголовка отсчётов</translation>
    </message>
    <message>
        <source>the converted recording would reach 2 GiB, more than a wave holds</source>
        <translation>преобразованная запись достигла бы 2 ГиБ, больше, чем вмещает wave-файл</translation>
    </message>
    <message>
        <source>the TR-DOS disk is full</source>
        <translation>диск TR-DOS заполнен</translation>
    </message>
    <message>
        <source>an SCL image holds 255 files at most</source>
        <translation>образ SCL вмещает не больше 255 файлов</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Не удалось открыть %1: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Не удалось прочитать папку %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>Не удалось создать %1: %2</translation>
    </message>
    <message>
        <source>Cannot create folder %1: %2</source>
        <translation>Не удалось создать папку %1: %2</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder in %1: %2</source>
        <translation>Не удалось создать временную папку в %1: %2</translation>
    </message>
    <message>
        <source>Cannot create a temporary file in %1: %2</source>
        <translation>Не удалось создать временный файл в %1: %2</translation>
    </message>
    <message>
        <source>Cannot create a new file beside %1: %2</source>
        <translation>Не удалось создать новый файл рядом с %1: %2</translation>
    </message>
    <message>
        <source>Cannot split %1: %2</source>
        <translation>Не удалось разделить %1: %2</translation>
    </message>
    <message>
        <source>Cannot seek in %1: %2</source>
        <translation>Не удалось перейти к месту в %1: %2</translation>
    </message>
    <message>
        <source>Cannot close %1: %2</source>
        <translation>Не удалось закрыть %1: %2</translation>
    </message>
    <message>
        <source>Cannot split %1: too short (%2 bytes; a transfer file holds %3)</source>
        <translation>Не удалось разделить %1: слишком короткий (%2 байт; файл передачи содержит %3)</translation>
    </message>
    <message>
        <source>the file ended early</source>
        <translation>файл оборвался раньше срока</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>мешает файл с таким именем</translation>
    </message>
    <message>
        <source>a folder of that name is in the way</source>
        <translation>мешает папка с таким именем</translation>
    </message>
    <message>
        <source>a file of that name is already there</source>
        <translation>файл с таким именем уже есть</translation>
    </message>
    <message>
        <source>every name tried was taken</source>
        <translation>все опробованные имена заняты</translation>
    </message>
    <message>
        <source>it is not a regular file, and only a file is replaced</source>
        <translation>это не обычный файл, а заменяется только файл</translation>
    </message>
    <message>
        <source>it is one of the sources the disks are read from</source>
        <translation>это один из источников, из которых читаются диски</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>моно</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>стерео</translation>
    </message>
    <message numerus="yes">
        <source>%n-channel</source>
        <translation>
            <numerusform>%n канал</numerusform>
            <numerusform>%n канала</numerusform>
            <numerusform>%n каналов</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: its Hobeta header&apos;s checksum is %2, not %3; read anyway</source>
        <translation>%1: контрольная сумма заголовка Hobeta %2, а не %3; читается всё равно</translation>
    </message>
    <message>
        <source>%1: holds %2 bytes after its header, which says %3 sectors (%4 bytes)</source>
        <translation>%1: после заголовка %2 байт, а заголовок говорит о %3 секторах (%4 байт)</translation>
    </message>
    <message>
        <source>%1: two files %2: %3 and %4</source>
        <translation>%1: два файла %2: %3 и %4</translation>
    </message>
    <message>
        <source>%1: %2 is missing</source>
        <translation>%1: нет %2</translation>
    </message>
    <message>
        <source>%1: no ZAV disk header (&quot;%2&quot;)</source>
        <translation>%1: нет заголовка ZAV-диска («%2»)</translation>
    </message>
    <message>
        <source>%1: its start value %2 names no half (%3 the first, %4 the second)</source>
        <translation>%1: начальный адрес %2 не называет половину (%3 — первая, %4 — вторая)</translation>
    </message>
    <message>
        <source>%1: %2 to %3 hold %4 sectors, not the %5 of a half</source>
        <translation>%1: в %2–%3 %4 секторов, а не %5, как в половине</translation>
    </message>
    <message>
        <source>read past the end of the disk&apos;s files</source>
        <translation>чтение за концом файлов диска</translation>
    </message>
    <message>
        <source>%1: the file ends early; was it changed?</source>
        <translation>%1: файл кончается раньше; его меняли?</translation>
    </message>
    <message>
        <source>%1: %2 lies outside tracks 1 to %3, where a TR-DOS disk keeps its files</source>
        <translation>%1: %2 лежит вне дорожек 1–%3, где диск TR-DOS хранит файлы</translation>
    </message>
    <message>
        <source>%1: %2 overlaps %3 in the catalogue</source>
        <translation>%1: %2 в каталоге перекрывает %3</translation>
    </message>
    <message>
        <source>%1 lies past the image&apos;s end (track %2, sector %3, %4 sectors)</source>
        <translation>%1 лежит за концом образа (дорожка %2, сектор %3, секторов: %4)</translation>
    </message>
    <message>
        <source>%1: ends inside its catalogue</source>
        <translation>%1: обрывается внутри каталога</translation>
    </message>
    <message>
        <source>%1: ends inside its files</source>
        <translation>%1: обрывается внутри файлов</translation>
    </message>
    <message>
        <source>%1: the SCL image has no checksum; read anyway</source>
        <translation>%1: у образа SCL нет контрольной суммы; читается всё равно</translation>
    </message>
    <message>
        <source>%1: the SCL checksum does not hold; read anyway</source>
        <translation>%1: контрольная сумма SCL не сходится; читается всё равно</translation>
    </message>
    <message>
        <source>%1: ends inside its disk header</source>
        <translation>%1: обрывается внутри заголовка диска</translation>
    </message>
    <message>
        <source>disk %1, half %2: %3 and %4 hold different bytes</source>
        <translation>диск %1, половина %2: в %3 и %4 разные байты</translation>
    </message>
    <message>
        <source>disk %1: its halves carry different disk headers: %2 and %3</source>
        <translation>диск %1: у половин разные заголовки: %2 и %3</translation>
    </message>
    <message>
        <source>%1 (disk %2) and %3 (disk %4) come from different recordings: their rates differ (%5 and %6 Hz)</source>
        <translation>%1 (диск %2) и %3 (диск %4) — из разных записей: частоты различаются (%5 и %6 Гц)</translation>
    </message>
    <message>
        <source>%1 (disk %2) and %3 (disk %4) come from different recordings: their track plans differ</source>
        <translation>%1 (диск %2) и %3 (диск %4) — из разных записей: планы дорожек различаются</translation>
    </message>
    <message>
        <source>disk %1 is &quot;%2&quot; but disk %3 is &quot;%4&quot;: are they of one recording?</source>
        <translation>диск %1 — «%2», а диск %3 — «%4»: это одна запись?</translation>
    </message>
    <message>
        <source>no ZAV disk in the sources</source>
        <translation>в источниках нет ZAV-дисков</translation>
    </message>
    <message>
        <source>none of disks %1 to %2 in the sources</source>
        <translation>в источниках нет ни одного из дисков %1–%2</translation>
    </message>
    <message>
        <source>the track plan covers %1 disks only: disk %2, the highest found, ends the set; its length is not known</source>
        <translation>план дорожек охватывает только %1 дисков: набор кончается диском %2, старшим из найденных; его длина неизвестна</translation>
    </message>
    <message>
        <source>%1: disk %2 lies past the %3 disks of its track plan</source>
        <translation>%1: диск %2 лежит за %3 дисками своего плана дорожек</translation>
    </message>
    <message>
        <source>the set has %1 disks: no disk %2</source>
        <translation>в наборе %1 дисков: диска %2 нет</translation>
    </message>
    <message>
        <source>%1: its track plan gives disk %2 %3 tracks, more than a disk holds</source>
        <translation>%1: план дорожек даёт диску %2 %3 дорожек, больше, чем вмещает диск</translation>
    </message>
    <message>
        <source>disk %1 of %2 missing</source>
        <translation>нет диска %1 из %2</translation>
    </message>
    <message>
        <source>disk %1 of %2: half %3 missing</source>
        <translation>диск %1 из %2: нет половины %3</translation>
    </message>
    <message>
        <source>disk %1 of %2 missing: silence in its place</source>
        <translation>нет диска %1 из %2: вместо него тишина</translation>
    </message>
    <message>
        <source>disk %1 of %2: half %3 missing: silence in its place</source>
        <translation>диск %1 из %2: нет половины %3: вместо неё тишина</translation>
    </message>
    <message>
        <source>%1: no ZAV disk in this TR-DOS image</source>
        <translation>%1: в этом образе TR-DOS нет ZAV-диска</translation>
    </message>
    <message>
        <source>%1: no ZAV disk in this SCL image</source>
        <translation>%1: в этом образе SCL нет ZAV-диска</translation>
    </message>
    <message>
        <source>%1: no Hobeta files of a ZAV disk</source>
        <translation>%1: нет файлов Hobeta ZAV-диска</translation>
    </message>
    <message>
        <source>%1: no ZAV disk here (no half folders of Hobeta files, no TRD or SCL images)</source>
        <translation>%1: здесь нет ZAV-диска (ни папок половин с файлами Hobeta, ни образов TRD или SCL)</translation>
    </message>
    <message>
        <source>%1: its ZAV_DISK files are gone; were they moved?</source>
        <translation>%1: файлов ZAV_DISK нет; их перенесли?</translation>
    </message>
    <message>
        <source>%1: not a ZAV disk source (a folder of Hobeta files, a TRD or SCL image or a transfer file)</source>
        <translation>%1: не источник ZAV-дисков (папка файлов Hobeta, образ TRD или SCL или файл передачи)</translation>
    </message>
    <message>
        <source>%1 is not a file or a folder</source>
        <translation>%1 — не файл и не папка</translation>
    </message>
    <message>
        <source>disk %1  &quot;%2&quot;  %3  %4 Hz  %5 tracks  %6</source>
        <translation>диск %1  «%2»  %3  %4 Гц  дорожек: %5  %6</translation>
    </message>
    <message>
        <source>disk %1  &quot;%2&quot;  %3  %4 Hz  %5 tracks  %6  (one half missing)</source>
        <translation>диск %1  «%2»  %3  %4 Гц  дорожек: %5  %6  (нет одной половины)</translation>
    </message>
    <message>
        <source>disk %1  missing</source>
        <translation>диск %1  нет</translation>
    </message>
    <message>
        <source>passed over: %1</source>
        <translation>пропущено: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n disks, %2 at %3 Hz</source>
        <translation>
            <numerusform>%n диск, %2 при %3 Гц</numerusform>
            <numerusform>%n диска, %2 при %3 Гц</numerusform>
            <numerusform>%n дисков, %2 при %3 Гц</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n disks, at %2 Hz</source>
        <translation>
            <numerusform>%n диск, при %2 Гц</numerusform>
            <numerusform>%n диска, при %2 Гц</numerusform>
            <numerusform>%n дисков, при %2 Гц</numerusform>
        </translation>
    </message>
    <message>
        <source>The set is whole: %1</source>
        <translation>Набор полный: %1</translation>
    </message>
    <message>
        <source>The set is not whole: %1</source>
        <translation>Набор неполный: %1</translation>
    </message>
    <message>
        <source>Wrote %1: %2</source>
        <translation>Записан %1: %2</translation>
    </message>
    <message>
        <source>%1, line %2: %3 is not there</source>
        <translation>%1, строка %2: нет файла %3</translation>
    </message>
    <message>
        <source>%1, line %2: a track before any FILE line</source>
        <translation>%1, строка %2: дорожка раньше первой строки FILE</translation>
    </message>
    <message>
        <source>%1, line %2: &quot;%3&quot; is no time of the form mm:ss:ff</source>
        <translation>%1, строка %2: «%3» — не время вида мм:сс:кк</translation>
    </message>
    <message>
        <source>%1, line %2: track %3 has no INDEX 01</source>
        <translation>%1, строка %2: у дорожки %3 нет INDEX 01</translation>
    </message>
    <message>
        <source>%1: the cue sheet has no track</source>
        <translation>%1: в cue-файле нет ни одной дорожки</translation>
    </message>
    <message>
        <source>%1: the playlist names no recording</source>
        <translation>%1: в списке воспроизведения нет ни одной записи</translation>
    </message>
    <message>
        <source>%1: the folder holds no recording</source>
        <translation>%1: в папке нет ни одной записи</translation>
    </message>
    <message>
        <source>Recording %1 of %2: %3</source>
        <translation>Запись %1 из %2: %3</translation>
    </message>
    <message>
        <source>Track name: %1</source>
        <translation>Название дорожки: %1</translation>
    </message>
    <message numerus="yes">
        <source>Album of %n recordings: %2 disks, %3 floppies, %4</source>
        <translation>
            <numerusform>Альбом из %n записи: дисков %2, дискет %3, %4</numerusform>
            <numerusform>Альбом из %n записей: дисков %2, дискет %3, %4</numerusform>
            <numerusform>Альбом из %n записей: дисков %2, дискет %3, %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Album fitted into %n disks at %2 Hz</source>
        <translation>
            <numerusform>Альбом уложен в %n диск при %2 Гц</numerusform>
            <numerusform>Альбом уложен в %n диска при %2 Гц</numerusform>
            <numerusform>Альбом уложен в %n дисков при %2 Гц</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The album does not fit into %n disks: at %2 Hz it needs %3</source>
        <translation>
            <numerusform>Альбом не умещается в %n диск: при %2 Гц ему нужно %3</numerusform>
            <numerusform>Альбом не умещается в %n диска: при %2 Гц ему нужно %3</numerusform>
            <numerusform>Альбом не умещается в %n дисков: при %2 Гц ему нужно %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Album loudness %1 LUFS, brought to %2 LUFS with %3 dB</source>
        <translation>Громкость альбома %1 LUFS, приведена к %2 LUFS усилением %3 дБ</translation>
    </message>
    <message>
        <source>The album is too quiet or too short to measure its loudness: its level is not changed</source>
        <translation>Альбом слишком тих или короток, чтобы измерить громкость: уровень не изменён</translation>
    </message>
    <message>
        <source>Loudness %1 LUFS, %2 LUFS with the album&apos;s gain</source>
        <translation>Громкость %1 LUFS, %2 LUFS с усилением альбома</translation>
    </message>
    <message numerus="yes">
        <source>%n of %2 recordings not written: %3</source>
        <translation>
            <numerusform>%n из %2 записей не записана: %3</numerusform>
            <numerusform>%n из %2 записей не записаны: %3</numerusform>
            <numerusform>%n из %2 записей не записаны: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Last 50 ms of disk %1: %2 dBFS</source>
        <translation>Последние 50 мс диска %1: %2 дБFS</translation>
    </message>
    <message>
        <source>Last 50 ms of disk %1: silence</source>
        <translation>Последние 50 мс диска %1: тишина</translation>
    </message>
    <message>
        <source>%1: the file is too short to be a recording</source>
        <translation>%1: файл слишком мал для записи</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>Не удалось удалить %1: %2</translation>
    </message>
    <message>
        <source>%1 (track %2: %3)</source>
        <translation>%1 (трек %2: %3)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Save every disk from the chosen one to the last, one run of the script after another</source>
        <translation>Записать все диски от выбранного до последнего, запуская скрипт для каждого по очереди</translation>
    </message>
    <message>
        <source>End the round once the disk of the moment is saved (Esc)</source>
        <translation>Остановиться, когда текущий диск будет записан (Esc)</translation>
    </message>
    <message>
        <source>Converting... %1%</source>
        <translation>Преобразование... %1%</translation>
    </message>
    <message>
        <source>%1 to %2 selected: %3, %4 at %5 Hz</source>
        <translation>Выделено от %1 до %2: %3, %4 на %5 Гц</translation>
    </message>
    <message>
        <source>1 disk</source>
        <translation>1 диск</translation>
    </message>
    <message>
        <source>Not opened: wait until the conversion has finished</source>
        <translation>Не открыто: дождитесь окончания преобразования</translation>
    </message>
    <message>
        <source>Not opened: %1 is no option of korvel (a file whose name starts with - goes after --, as in korvel -- %1)</source>
        <translation>Не открыто: у korvel нет параметра %1 (файл, имя которого начинается с -, указывают после --, например: korvel -- %1)</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>Открывается %1</translation>
    </message>
    <message>
        <source>Disk %1 of %2
Tracks: %3</source>
        <translation>Диск %1 из %2
Дорожек: %3</translation>
    </message>
    <message>
        <source>Cannot play at %1 Hz</source>
        <translation>Нельзя воспроизвести на %1 Гц</translation>
    </message>
    <message>
        <source>Cannot play: %1</source>
        <translation>Нельзя воспроизвести: %1</translation>
    </message>
    <message>
        <source>Closing once the converter has finished</source>
        <translation>Окно закроется, когда конвертер закончит</translation>
    </message>
    <message>
        <source>Save &amp;all</source>
        <translation>Записать &amp;все</translation>
    </message>
    <message>
        <source>Stop after this &amp;disk</source>
        <translation>Стоп после &amp;диска</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Слушать</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Сто&amp;п</translation>
    </message>
    <message numerus="yes">
        <source>%n disks</source>
        <translation>
            <numerusform>%n диск</numerusform>
            <numerusform>%n диска</numerusform>
            <numerusform>%n дисков</numerusform>
        </translation>
    </message>
    <message>
        <source>The album&apos;s loudness is measured</source>
        <translation>Громкость альбома измерена</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Не читается</translation>
    </message>
    <message numerus="yes">
        <source>Album: %1 of %n recordings saved</source>
        <translation>
            <numerusform>Альбом: записано %1 из %n записи</numerusform>
            <numerusform>Альбом: записано %1 из %n записей</numerusform>
            <numerusform>Альбом: записано %1 из %n записей</numerusform>
        </translation>
    </message>
    <message>
        <source>; not opened: %1</source>
        <translation>; не открыты: %1</translation>
    </message>
    <message>
        <source>Result in %1</source>
        <translation>Результат в %1</translation>
    </message>
    <message>
        <source>Wave files (*.wav);;Recordings and albums (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff *.m3u *.m3u8 *.cue);;All files (*)</source>
        <translation>Файлы wave (*.wav);;Записи и альбомы (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff *.m3u *.m3u8 *.cue);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Recording %1 of %2: %3</source>
        <translation>Запись %1 из %2: %3</translation>
    </message>
    <message>
        <source>Folder for the Gotek&apos;s images</source>
        <translation>Папка для образов Gotek</translation>
    </message>
    <message>
        <source>Folder for Greaseweazle</source>
        <translation>Папка для Greaseweazle</translation>
    </message>
    <message numerus="yes">
        <source>Gotek: %n floppies in %1</source>
        <translation>
            <numerusform>Gotek: %n дискета в %1</numerusform>
            <numerusform>Gotek: %n дискеты в %1</numerusform>
            <numerusform>Gotek: %n дискет в %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Greaseweazle: %n floppies and the scripts that write them in %1</source>
        <translation>
            <numerusform>Greaseweazle: %n дискета и скрипты записи в %1</numerusform>
            <numerusform>Greaseweazle: %n дискеты и скрипты записи в %1</numerusform>
            <numerusform>Greaseweazle: %n дискет и скрипты записи в %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds the floppies of an earlier set (files: %2). Replace that set with the new one?</source>
        <translation>В %1 уже лежат дискеты прежнего набора (файлов: %2). Заменить этот набор новым?</translation>
    </message>
    <message>
        <source>Nothing written: %1 holds the floppies of an earlier set</source>
        <translation>Ничего не записано: в %1 лежат дискеты прежнего набора</translation>
    </message>
    <message>
        <source>Removed the earlier set of floppies from %1 (files: %2)</source>
        <translation>Прежний набор дискет удалён из %1 (файлов: %2)</translation>
    </message>
</context>
<context>
    <name>RecordingStrip</name>
    <message>
        <source>&amp;Keep only the selection</source>
        <translation>&amp;Оставить только выделенное</translation>
    </message>
    <message>
        <source>&amp;Clear the selection</source>
        <translation>Сн&amp;ять выделение</translation>
    </message>
</context>
<context>
    <name>SaveSession</name>
    <message>
        <source>, disk %1 not saved</source>
        <translation>, диск %1 не записан</translation>
    </message>
    <message>
        <source>, disks %1 to %2 not saved</source>
        <translation>, диски с %1 по %2 не записаны</translation>
    </message>
    <message>
        <source>1 disk converted</source>
        <translation>Преобразован 1 диск</translation>
    </message>
    <message numerus="yes">
        <source>%n disks converted</source>
        <translation>
            <numerusform>Преобразован %n диск</numerusform>
            <numerusform>Преобразовано %n диска</numerusform>
            <numerusform>Преобразовано %n дисков</numerusform>
        </translation>
    </message>
    <message>
        <source>Disk %1 not saved: a ZAV disk header numbers disks 1 to %2 only</source>
        <translation>Диск %1 не записан: заголовок ZAV-диска нумерует диски только с 1 по %2</translation>
    </message>
    <message>
        <source>Please wait, converting...</source>
        <translation>Подождите, идёт преобразование...</translation>
    </message>
    <message>
        <source>%1: converted, waiting for the converter to finish</source>
        <translation>%1: преобразован, ждём окончания конвертера</translation>
    </message>
    <message>
        <source>Converter not found!</source>
        <translation>Конвертер не найден!</translation>
    </message>
    <message>
        <source>Converter could not be started!</source>
        <translation>Не удалось запустить конвертер!</translation>
    </message>
    <message>
        <source>Converter failed!</source>
        <translation>Ошибка конвертера!</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>не записан</translation>
    </message>
    <message>
        <source>Ok, converted!</source>
        <translation>Готово, преобразовано!</translation>
    </message>
    <message>
        <source>Disk %1 of %2</source>
        <translation>Диск %1 из %2</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Остановлено. %1</translation>
    </message>
    <message>
        <source>%1: please wait, converting...</source>
        <translation>%1: подождите, идёт преобразование...</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Result in %1</source>
        <translation>Результат в %1</translation>
    </message>
</context>
<context>
    <name>SoundDevice</name>
    <message>
        <source>no sound device (%1)</source>
        <translation>нет звукового устройства (%1)</translation>
    </message>
    <message>
        <source>the sound device does not play %1 Hz (%2)</source>
        <translation>звуковое устройство не воспроизводит %1 Гц (%2)</translation>
    </message>
    <message>
        <source>the sound device does not play %1 Hz</source>
        <translation>звуковое устройство не воспроизводит %1 Гц</translation>
    </message>
</context>
<context>
    <name>SoundDialog</name>
    <message>
        <source>Sound and part</source>
        <translation>Звук и часть записи</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>&amp;As recorded</source>
        <translation>&amp;Как записано</translation>
    </message>
    <message>
        <source>&amp;Normalise: the loudest peak to full scale</source>
        <translation>&amp;Нормализовать: самый громкий пик до полной шкалы</translation>
    </message>
    <message>
        <source>&amp;Loudness, LUFS:</source>
        <translation>&amp;Громкость, LUFS:</translation>
    </message>
    <message>
        <source>Loudness target, LUFS</source>
        <translation>Целевая громкость, LUFS</translation>
    </message>
    <message>
        <source>&amp;Gain, dB:</source>
        <translation>&amp;Усиление, дБ:</translation>
    </message>
    <message>
        <source>Gain, dB</source>
        <translation>Усиление, дБ</translation>
    </message>
    <message>
        <source>Bring the recording&apos;s loudness (EBU R 128) to this target, so that disks of different recordings play equally loud</source>
        <translation>Довести громкость записи (EBU R 128) до этого значения, чтобы диски разных записей звучали одинаково громко</translation>
    </message>
    <message>
        <source>&amp;High-pass below, Hz:</source>
        <translation>&amp;Срезать низкие ниже, Гц:</translation>
    </message>
    <message>
        <source>Take out DC and rumble, which waste the eight bits</source>
        <translation>Убрать постоянную составляющую и гул, которые впустую тратят восемь бит</translation>
    </message>
    <message>
        <source>High-pass corner, Hz</source>
        <translation>Частота среза, Гц</translation>
    </message>
    <message>
        <source>&amp;Compress: quiet passages up, nothing clips</source>
        <translation>С&amp;жать: тихие места громче, без перегрузки</translation>
    </message>
    <message>
        <source>Noise &amp;shaping: the hiss where the ear hears it least</source>
        <translation>Формирование &amp;шума: шипение туда, где ухо слышит его хуже всего</translation>
    </message>
    <message>
        <source>&amp;Dither</source>
        <translation>Д&amp;изеринг</translation>
    </message>
    <message>
        <source>The sound applies to the open recording, imported again, and to the next ones; the part to the open recording.</source>
        <translation>Звук применяется к открытой записи (она импортируется заново) и к следующим; часть — только к открытой записи.</translation>
    </message>
    <message>
        <source>Part of the recording</source>
        <translation>Часть записи</translation>
    </message>
    <message>
        <source>the start</source>
        <translation>начало</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>конец</translation>
    </message>
    <message>
        <source>Seconds, mm:ss or mm:ss.fff; empty for the start or the end of the recording. A selection kept on the strip is shown here.</source>
        <translation>Секунды, мм:сс или мм:сс.ммм; пусто — начало или конец записи. Здесь же видно выделение, оставленное на полосе записи.</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;От:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;До:</translation>
    </message>
    <message>
        <source>From, mm:ss.fff</source>
        <translation>От, мм:сс.ммм</translation>
    </message>
    <message>
        <source>To, mm:ss.fff</source>
        <translation>До, мм:сс.ммм</translation>
    </message>
    <message>
        <source>T&amp;rim silence below, dBFS:</source>
        <translation>Обрезать &amp;тишину ниже, dBFS:</translation>
    </message>
    <message>
        <source>Leave out the quiet start and end (10 ms before and after the sound are kept)</source>
        <translation>Убрать тихие начало и конец (10 мс до и после звука остаются)</translation>
    </message>
    <message>
        <source>Silence level, dBFS</source>
        <translation>Уровень тишины, dBFS</translation>
    </message>
    <message>
        <source>F&amp;it into disks:</source>
        <translation>У&amp;местить в дисков:</translation>
    </message>
    <message>
        <source>The highest rate at which the part fills at most these disks; the Rate field shows it</source>
        <translation>Наибольшая частота, при которой часть займёт не больше этих дисков; её покажет поле «Частота»</translation>
    </message>
    <message>
        <source>Disks to fit into</source>
        <translation>Число дисков</translation>
    </message>
    <message>
        <source>Not a time: %1 (seconds, mm:ss or mm:ss.fff)</source>
        <translation>Это не время: %1 (секунды, мм:сс или мм:сс.ммм)</translation>
    </message>
    <message>
        <source>For an al&amp;bum: as a whole</source>
        <translation>Для аль&amp;бома: целиком</translation>
    </message>
    <message>
        <source>The album&apos;s loudness measured as one programme and one gain for all its recordings, so that a quiet song stays as much quieter than a loud one as it was</source>
        <translation>Громкость альбома меряется как одной программы, и все записи получают одно усиление: тихая песня остаётся настолько же тише громкой, насколько была</translation>
    </message>
    <message>
        <source>Fill the disks: the last disk&apos;s room into the ra&amp;te</source>
        <translation>Заполнять диски: место последнего — в &amp;частоту</translation>
    </message>
    <message>
        <source>Each recording at the highest rate, up to its own, at which it needs no more disks than at the Rate field&apos;s</source>
        <translation>Каждая запись на наибольшей частоте (не выше своей), при которой дисков не больше, чем на частоте из поля «Частота»</translation>
    </message>
    <message>
        <source>Fades, ms</source>
        <translation>Затухания, мс</translation>
    </message>
    <message>
        <source>Each imported recording (or part) fades in and out over these milliseconds, so that it starts and ends without a click; 0 for none. An 8-bit wave taken as it stands keeps its bytes.</source>
        <translation>Каждая переведённая запись (или часть) плавно нарастает и затухает за столько миллисекунд, чтобы начинаться и кончаться без щелчка; 0 — без этого. 8-битный wave, взятый как есть, остаётся байт в байт.</translation>
    </message>
    <message>
        <source>Fad&amp;e in and out, ms:</source>
        <translation>&amp;Затухания по краям, мс:</translation>
    </message>
</context>
<context>
    <name>WindowForm</name>
    <message>
        <source>.wav to ZAV-disk converter</source>
        <translation>Преобразование .wav в ZAV-диски</translation>
    </message>
    <message>
        <source>Source wave:</source>
        <translation>Исходный файл:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Choose a recording (or drop one on the window)</source>
        <translation>Выбрать запись (или перетащить её в окно)</translation>
    </message>
    <message>
        <source>Track name:</source>
        <translation>Название трека:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Rate, Hz:</source>
        <translation>Частота, Гц:</translation>
    </message>
    <message>
        <source>Sou&amp;nd, part...</source>
        <translation>&amp;Звук, часть...</translation>
    </message>
    <message>
        <source>How recordings sound through eight bits (the level, a high-pass, a compressor, noise shaping, the dither) and which part of the open recording becomes disks (from, to, trimmed silence, a fit into some disks)</source>
        <translation>Как записи звучат в восьми битах (уровень, срез низких, компрессор, формирование шума, дизеринг) и какая часть открытой записи станет дисками (от, до, обрезка тишины, укладка в заданное число дисков)</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>Next disk</source>
        <translation>Следующий диск</translation>
    </message>
    <message>
        <source>Previous disk</source>
        <translation>Предыдущий диск</translation>
    </message>
    <message>
        <source>Chosen disk</source>
        <translation>Выбранный диск</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Save the chosen disk through the converter script</source>
        <translation>Записать выбранный диск через скрипт-конвертер</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Полоса записи</translation>
    </message>
    <message>
        <source>The whole recording, its disks marked: click one to choose it, drag across it to select a part (right-click to keep it)</source>
        <translation>Вся запись с границами дисков: щелчок выбирает диск, протяжка выделяет часть (правый щелчок — оставить её)</translation>
    </message>
    <message>
        <source>Hear the chosen disk as it will sound, at the Rate field&apos;s rate</source>
        <translation>Прослушать выбранный диск так, как он прозвучит, с частотой из поля «Частота»</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Альбом:</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Альбом</translation>
    </message>
    <message>
        <source>Track name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Disks</source>
        <translation>Диски</translation>
    </message>
    <message>
        <source>The album&apos;s recordings in playing order: choose one to work on it; double-click or F2 renames it</source>
        <translation>Записи альбома в порядке звучания: выберите запись, чтобы работать с ней; двойной щелчок или F2 — переименовать</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Выше</translation>
    </message>
    <message>
        <source>Play the chosen recording one place earlier</source>
        <translation>Выбранная запись — на место раньше</translation>
    </message>
    <message>
        <source>Move do&amp;wn</source>
        <translation>&amp;Ниже</translation>
    </message>
    <message>
        <source>Play the chosen recording one place later</source>
        <translation>Выбранная запись — на место позже</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Убрать</translation>
    </message>
    <message>
        <source>Leave the chosen recording out of the album (Del)</source>
        <translation>Убрать выбранную запись из альбома (Del)</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>Save for &amp;Gotek...</source>
        <translation>Для &amp;Gotek...</translation>
    </message>
    <message>
        <source>Save for Greasewea&amp;zle...</source>
        <translation>Для Greasewea&amp;zle...</translation>
    </message>
    <message>
        <source>Every floppy as an image in a folder you choose, with scripts that write them one after another with Greaseweazle</source>
        <translation>Все дискеты образами в выбранную папку и скрипты, которые пишут их по очереди через Greaseweazle</translation>
    </message>
    <message>
        <source>Every floppy of the recording (or the album) as a TRD image in a folder you choose, for a Gotek drive</source>
        <translation>Все дискеты записи (или альбома) образами TRD в выбранную папку, для дисковода Gotek</translation>
    </message>
    <message>
        <source>Names in &amp;playing order (001 Name 1a.trd)...</source>
        <translation>&amp;Имена по порядку звучания (001 Name 1a.trd)...</translation>
    </message>
    <message>
        <source>&amp;Index names (DSKA0000.trd)...</source>
        <translation>Имена-&amp;номера (DSKA0000.trd)...</translation>
    </message>
    <message>
        <source>For a drive with a small display: DSKA0000.trd, DSKA0001.trd... in playing order, and DSKA-index.txt saying which floppy each is</source>
        <translation>Для дисковода с маленьким дисплеем: DSKA0000.trd, DSKA0001.trd... по порядку звучания и DSKA-index.txt, где сказано, какая это дискета</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <source>Cannot find a work folder: neither XDG_DATA_HOME nor HOME names an absolute folder</source>
        <translation>Не найти рабочую папку: ни XDG_DATA_HOME, ни HOME не указывают абсолютный путь</translation>
    </message>
    <message>
        <source>Cannot copy the converter script %1: it is missing from the installation</source>
        <translation>Не удалось скопировать скрипт-конвертер %1: его нет в установленной программе</translation>
    </message>
    <message>
        <source>Cannot copy the converter script to %1: %2</source>
        <translation>Не удалось скопировать скрипт-конвертер в %1: %2</translation>
    </message>
</context>
</TS>
