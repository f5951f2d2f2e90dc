<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Texts</name>
    <message>
        <source>Не удалось подключиться к устройству.
Проверьте 
- правильность настроек
- надежность подключения 
- исправность оборудования</source>
        <translation>Could not connect to the device.
Check 
- the settings
- the connection 
- the equipment</translation>
    </message>
    <message>
        <source>Доступные порты</source>
        <translation>Available ports</translation>
    </message>
    <message>
        <source>Параметры порта: 115200 бод, 8N1</source>
        <translation>Port settings: 115200 baud, 8N1</translation>
    </message>
    <message>
        <source>Обновить данные</source>
        <translation>Refresh data</translation>
    </message>
    <message>
        <source>Порты ищутся при запуске программы: если прибор подключён позже, перезапустите её.</source>
        <translation>Ports are looked for when the program starts: if the meter was connected later, restart it.</translation>
    </message>
    <message>
        <source>Тревоги</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Время и дата</source>
        <translation>Time and date</translation>
    </message>
    <message>
        <source>Будильник</source>
        <translation>Alarm clock</translation>
    </message>
    <message>
        <source>Климатика</source>
        <translation>Climate</translation>
    </message>
    <message>
        <source>Настройки и параметры</source>
        <translation>Settings and figures</translation>
    </message>
    <message>
        <source>Настройка будильника</source>
        <translation>Alarm clock setup</translation>
    </message>
    <message>
        <source>ежедневно</source>
        <translation>daily</translation>
    </message>
    <message>
        <source>однократно</source>
        <translation>once</translation>
    </message>
    <message>
        <source>по будням</source>
        <translation>on weekdays</translation>
    </message>
    <message>
        <source>Режим работы будильника</source>
        <translation>Alarm clock mode</translation>
    </message>
    <message>
        <source>звук</source>
        <translation>sound</translation>
    </message>
    <message>
        <source>вибро</source>
        <translation>vibration</translation>
    </message>
    <message>
        <source>звук+вибро</source>
        <translation>sound+vibration</translation>
    </message>
    <message>
        <source>Тип сигнала будильника</source>
        <translation>Alarm clock signal</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Сохранить настройки будильника</source>
        <translation>Save the alarm clock</translation>
    </message>
    <message>
        <source>Выберите режим работы будильника и тип сигнала.</source>
        <translation>Choose the alarm clock&apos;s mode and signal.</translation>
    </message>
    <message>
        <source>Общие настройки</source>
        <translation>General settings</translation>
    </message>
    <message>
        <source>Записать настройки в устройство</source>
        <translation>Write the settings to the device</translation>
    </message>
    <message>
        <source>Нажмите Enter, чтобы принять значение</source>
        <translation>Press Enter to accept the value</translation>
    </message>
    <message>
        <source>в устройстве %1</source>
        <translation>in the device %1</translation>
    </message>
    <message>
        <source>в устройстве не прочитано</source>
        <translation>not read from the device</translation>
    </message>
    <message>
        <source>, будет %1</source>
        <translation>, will be %1</translation>
    </message>
    <message>
        <source>Запись изменит настройки, которые вы не задавали:</source>
        <translation>Writing will change settings you did not set:</translation>
    </message>
    <message>
        <source>Записать всё равно</source>
        <translation>Write all anyway</translation>
    </message>
    <message>
        <source>Записать только изменённые</source>
        <translation>Write only the changed ones</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Синхронизировать дату и время с системными</source>
        <translation>Set date and time from the computer</translation>
    </message>
    <message>
        <source>Установить произвольные</source>
        <translation>Set these</translation>
    </message>
    <message>
        <source>нет доступа: вам нельзя открыть %1</source>
        <translation>no access: you may not open %1</translation>
    </message>
    <message>
        <source>нет доступа: вы в группе «%1», которой принадлежит %2, но открыть его нельзя; проверьте права командой ls -l %2</source>
        <translation>no access: you are in the group “%1” that owns %2, but cannot open it; check its permissions with ls -l %2</translation>
    </message>
    <message>
        <source>нет доступа: вы не в группе «%1», которой принадлежит %2; вступите в неё командой sudo usermod -aG %1 $USER, затем выйдите из системы и войдите снова</source>
        <translation>no access: you are not in the group “%1” that owns %2; join it with sudo usermod -aG %1 $USER, then log out and back in</translation>
    </message>
    <message>
        <source>порт занят программой %1 (процесс %2); сначала закройте её</source>
        <translation>the port is in use by %1 (process %2); close it first</translation>
    </message>
    <message>
        <source>нет такого устройства: по адресу %1 никто не отвечает; подключён ли прибор?</source>
        <translation>no such device: nothing answers at %1; is the meter connected?</translation>
    </message>
    <message>
        <source>это не последовательный порт: %1</source>
        <translation>not a serial port: %1</translation>
    </message>
    <message>
        <source>устройство пропало во время обмена; подключён ли ещё прибор?</source>
        <translation>the device went away during the exchange; is the meter still connected?</translation>
    </message>
    <message>
        <source>устройство не приняло весь текст вовремя</source>
        <translation>the device did not take the whole text in time</translation>
    </message>
    <message>
        <source> (ошибка %1)</source>
        <translation> (error %1)</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>no access</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>порт не выбран: выберите в списке порт прибора</source>
        <translation>no port chosen: choose the meter&apos;s port in the list</translation>
    </message>
    <message>
        <source>прибор не отвечает; включён ли он?</source>
        <translation>no answer from the meter; is it switched on?</translation>
    </message>
    <message>
        <source>неполный ответ: %1 из %2 байт</source>
        <translation>incomplete reply: %1 of %2 bytes</translation>
    </message>
    <message>
        <source>это не ответ о состоянии: в нём нет нужных полей (на порту другое устройство или не та скорость?)</source>
        <translation>not a status reply: the fields it needs are missing (another device on the port, or the wrong speed?)</translation>
    </message>
    <message>
        <source>предыдущая попытка длилась дольше интервала</source>
        <translation>the previous attempt took longer than the interval</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kestrion — мониторинг %1
Графики, запись и публикация показаний дозиметра.
Лицензия: GNU GPL 3.0 или новее.
Библиотеки в составе программы и их лицензии: %2</source>
        <translation>Kestrion monitor %1
Charts, recording and publishing of a dosimeter&apos;s readings.
Licence: GNU GPL 3.0 or later.
Libraries shipped with the program and their licences: %2</translation>
    </message>
    <message>
        <source>Фон достиг порога в %1: %2 мкР/ч</source>
        <translation>The dose rate reached the threshold at %1: %2 µR/h</translation>
    </message>
    <message>
        <source>Запускать при входе в систему</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>Свёрнутым, с опросом последнего порта</source>
        <translation>Minimised, reading the last port</translation>
    </message>
    <message>
        <source>Не удалось изменить запуск при входе: </source>
        <translation>Could not change starting at login: </translation>
    </message>
    <message>
        <source>реестр недоступен для записи</source>
        <translation>the registry cannot be written</translation>
    </message>
    <message>
        <source>не удалось удалить </source>
        <translation>could not remove </translation>
    </message>
    <message>
        <source>путь к программе содержит управляющие символы, которые запись автозапуска не может передать</source>
        <translation>the program&apos;s path holds control characters that an autostart entry cannot carry</translation>
    </message>
    <message>
        <source>не удалось создать папку для </source>
        <translation>could not create the folder for </translation>
    </message>
    <message>
        <source>Скользящее среднее:</source>
        <translation>Moving average:</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Считать дозу с этого момента</source>
        <translation>Count the dose from now</translation>
    </message>
    <message>
        <source>Доза с</source>
        <translation>Dose since</translation>
    </message>
    <message>
        <source>нет показаний с этого времени</source>
        <translation>no readings since then</translation>
    </message>
    <message>
        <source>%1 по %2 показаниям с %3%4</source>
        <translation>%1 from %2 readings since %3%4</translation>
    </message>
    <message>
        <source>100 мкР/ч = 1 мкЗв/ч</source>
        <translation>100 µR/h = 1 µSv/h</translation>
    </message>
    <message>
        <source>%1 мкР/ч = %2 мкЗв/ч</source>
        <translation>%1 µR/h = %2 µSv/h</translation>
    </message>
    <message>
        <source>мин %1 · среднее %2 · макс %3 мкР/ч  (100 мкР/ч = 1 мкЗв/ч)</source>
        <translation>min %1 · mean %2 · max %3 µR/h  (100 µR/h = 1 µSv/h)</translation>
    </message>
    <message>
        <source>показаний %1, пропущено %2, идёт %3%4</source>
        <translation>readings %1, missed %2, running %3%4</translation>
    </message>
    <message>
        <source>, часы прибора %1%2 с</source>
        <translation>, meter clock %1%2 s</translation>
    </message>
    <message>
        <source>мкР/ч</source>
        <translation>µR/h</translation>
    </message>
    <message>
        <source>среднее </source>
        <translation>mean </translation>
    </message>
    <message>
        <source>Фон, мкР/ч</source>
        <translation>Dose rate, µR/h</translation>
    </message>
    <message>
        <source>Температура, °C</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Давление, мм рт. ст.</source>
        <translation>Pressure, mmHg</translation>
    </message>
    <message>
        <source>мм рт. ст.</source>
        <translation>mmHg</translation>
    </message>
    <message>
        <source>Батарея, мВ</source>
        <translation>Battery, mV</translation>
    </message>
    <message>
        <source>мВ</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Сигнал при фоне от, мкР/ч:</source>
        <translation>Alarm on the PC from, µR/h:</translation>
    </message>
    <message>
        <source>Показать всё</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Убрать с графиков все показания и начать сначала</source>
        <translation>Remove every reading from the charts and start afresh</translation>
    </message>
    <message>
        <source>Открыть запись…</source>
        <translation>Open recording…</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Показания на графике в CSV или графики в PNG</source>
        <translation>The readings on the chart as CSV, or the charts as PNG</translation>
    </message>
    <message>
        <source>Публикация…</source>
        <translation>Publishing…</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>Язык окна; меняется при следующем запуске</source>
        <translation>The window&apos;s language; it changes at the next start</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Язык сменится при следующем запуске программы.</source>
        <translation>The language changes when the program next starts.</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Kestrion — мониторинг</source>
        <translation>Kestrion — monitor</translation>
    </message>
    <message>
        <source>Мониторинг продолжается. «Выход» в меню значка завершает программу.</source>
        <translation>Monitoring goes on. “Quit” in the icon&apos;s menu ends the program.</translation>
    </message>
    <message>
        <source>Выберите порт.</source>
        <translation>Choose a port.</translation>
    </message>
    <message>
        <source>Открыть запись</source>
        <translation>Open recording</translation>
    </message>
    <message>
        <source>CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Запись не удалась: </source>
        <translation>Recording failed: </translation>
    </message>
    <message>
        <source>Остановлено.</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Опрос </source>
        <translation>Reading </translation>
    </message>
    <message>
        <source>, без записи</source>
        <translation>, not recording</translation>
    </message>
    <message>
        <source>, запись в </source>
        <translation>, recording to </translation>
    </message>
    <message>
        <source>Связь с прибором восстановлена после %1 пропущенных.</source>
        <translation>The meter answers again after %1 missed.</translation>
    </message>
    <message>
        <source>Нет показаний: </source>
        <translation>No reading: </translation>
    </message>
    <message>
        <source>Порт пропал: прибор отключён?</source>
        <translation>The port went away: meter unplugged?</translation>
    </message>
    <message>
        <source>Порт прибора не найден. Подключите прибор: его порт появится в списке сам. Если нет, «kestrion-cli doctor» скажет почему и что делать (README: «%1»).</source>
        <translation>The meter&apos;s port was not found. Connect the meter: its port will show up in the list by itself. If not, “kestrion-cli doctor” says why and what to do (README: “%1”).</translation>
    </message>
    <message>
        <source>Публикация показаний</source>
        <translation>Publishing readings</translation>
    </message>
    <message>
        <source>Прибор</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>Пароли и ключи хранятся в системном хранилище паролей. Изменения действуют со следующего старта опроса.</source>
        <translation>Passwords and keys are kept in the system&apos;s password store. Changes apply from the next start of reading.</translation>
    </message>
    <message>
        <source>сохранён; введите новый, чтобы заменить</source>
        <translation>saved; type a new one to replace it</translation>
    </message>
    <message>
        <source>без записи</source>
        <translation>not recording</translation>
    </message>
    <message>
        <source>Записывать в</source>
        <translation>Record to</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Ставить часы прибора по компьютеру, когда они уходят больше чем на 2 с</source>
        <translation>Set the meter&apos;s clock from the computer when it is off by more than 2 s</translation>
    </message>
    <message>
        <source> ч</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Не чаще, чем раз в:</source>
        <translation>No more often than every:</translation>
    </message>
    <message>
        <source>%1: нужно заполнить «%2»</source>
        <translation>%1: “%2” must be filled in</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 ч</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 мкЗв (%2 мкР)</source>
        <translation>%1 µSv (%2 µR)</translation>
    </message>
    <message>
        <source>, без показаний %1 с</source>
        <translation>, no readings for %1 s</translation>
    </message>
    <message>
        <source>Скорость счёта выросла: %1 имп/мин при обычных %2 (+%3 %), примерно с %4</source>
        <translation>The count rate rose: %1 cpm against the usual %2 (+%3 %), from about %4</translation>
    </message>
    <message>
        <source>Скорость счёта вернулась к обычной (%1 имп/мин) примерно в %2</source>
        <translation>The count rate is back to usual (%1 cpm) at about %2</translation>
    </message>
    <message>
        <source>отстают на %1 с от часов компьютера</source>
        <translation>is %1 s behind the computer&apos;s clock</translation>
    </message>
    <message>
        <source>спешат на %1 с относительно часов компьютера</source>
        <translation>is %1 s ahead of the computer&apos;s clock</translation>
    </message>
    <message>
        <source>Счётчик импульсов прибора пошёл назад в %1: прибор сбросили?</source>
        <translation>The meter&apos;s pulse count went back at %1: was the meter reset?</translation>
    </message>
    <message>
        <source>Прибор отвечает, но не насчитал ни одного импульса с %1: исправен ли счётчик?</source>
        <translation>The meter answers but has counted no pulse since %1: is the counter working?</translation>
    </message>
    <message>
        <source>Прибор снова считает импульсы</source>
        <translation>The meter counts pulses again</translation>
    </message>
    <message>
        <source>Часы прибора %1</source>
        <translation>The meter&apos;s clock %1</translation>
    </message>
    <message>
        <source>Часы прибора снова идут верно</source>
        <translation>The meter&apos;s clock is right again</translation>
    </message>
    <message>
        <source>Часы прибора %1, поставлены по компьютеру</source>
        <translation>The meter&apos;s clock %1, set from the computer</translation>
    </message>
    <message>
        <source>по дням в папку</source>
        <translation>daily files in a folder</translation>
    </message>
    <message>
        <source>в один файл</source>
        <translation>one file</translation>
    </message>
    <message>
        <source>Запись в CSV:</source>
        <translation>Record to CSV:</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Папка для записей по дням</source>
        <translation>Folder for the daily recordings</translation>
    </message>
    <message>
        <source>Не удалось открыть </source>
        <translation>Could not open </translation>
    </message>
    <message>
        <source>это не файл записи, а папка или устройство</source>
        <translation>it is no recording but a folder or a device</translation>
    </message>
    <message>
        <source>файл больше %1 ГиБ, такой записи не бывает</source>
        <translation>the file is larger than %1 GiB, which no recording is</translation>
    </message>
    <message>
        <source>Открывается </source>
        <translation>Opening </translation>
    </message>
    <message>
        <source>Открытие </source>
        <translation>Opening </translation>
    </message>
    <message>
        <source> отменено.</source>
        <translation> cancelled.</translation>
    </message>
    <message>
        <source>Не удалось открыть %1: столбец «%2» назван в заголовке дважды.</source>
        <translation>Could not open %1: the column “%2” is named twice in the header.</translation>
    </message>
    <message>
        <source>%1: %2 показаний, пропущено строк: %3</source>
        <translation>%1: %2 readings, lines skipped: %3</translation>
    </message>
    <message>
        <source>, нечитаемых значений: %1</source>
        <translation>, unreadable values: %1</translation>
    </message>
    <message>
        <source>На графике с %1 по %2: показаний %3; фон мин %4 · среднее %5 · макс %6 мкР/ч; доза %7%8; импульсов %9%10; скользящее среднее 1 мин %11 · 10 мин %12 · 1 ч %13 мкР/ч</source>
        <translation>On the chart from %1 to %2: readings %3; dose rate min %4 · mean %5 · max %6 µR/h; dose %7%8; pulses %9%10; moving average 1 min %11 · 10 min %12 · 1 h %13 µR/h</translation>
    </message>
    <message>
        <source> (среднее ±%1 %)</source>
        <translation> (mean ±%1 %)</translation>
    </message>
    <message>
        <source>Публикация</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>пароль или ключ не сохранён в хранилище паролей</source>
        <translation>a password or key is not saved in the password store</translation>
    </message>
    <message>
        <source>хранилище паролей: </source>
        <translation>password store: </translation>
    </message>
    <message>
        <source>запущено, успехов пока нет</source>
        <translation>started, no success yet</translation>
    </message>
    <message>
        <source>работает, последний успех в </source>
        <translation>working, last success at </translation>
    </message>
    <message>
        <source>сбой: </source>
        <translation>failure: </translation>
    </message>
    <message>
        <source>пауза: </source>
        <translation>paused: </translation>
    </message>
    <message>
        <source>отказ: </source>
        <translation>refused: </translation>
    </message>
    <message>
        <source> — проверьте «Публикация…»</source>
        <translation> — check “Publishing…”</translation>
    </message>
    <message>
        <source>служба хранения паролей не удалила запись</source>
        <translation>the password service did not delete the entry</translation>
    </message>
    <message>
        <source>доступ к хранилищу отклонён пользователем</source>
        <translation>the user refused access to the store</translation>
    </message>
    <message>
        <source>доступ к хранилищу запрещён</source>
        <translation>access to the store is denied</translation>
    </message>
    <message>
        <source>служба хранения паролей этого не умеет</source>
        <translation>the password service cannot do this</translation>
    </message>
    <message>
        <source>служба хранения паролей не отвечает</source>
        <translation>the password service does not answer</translation>
    </message>
    <message>
        <source>Выберите порт и нажмите «Старт» или откройте запись</source>
        <translation>Choose a port and press “Start”, or open a recording</translation>
    </message>
    <message>
        <source>порог</source>
        <translation>threshold</translation>
    </message>
    <message>
        <source>обычный фон</source>
        <translation>usual dose rate</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Не удалось сохранить </source>
        <translation>Could not save </translation>
    </message>
    <message>
        <source>Графики сохранены в </source>
        <translation>Charts saved to </translation>
    </message>
    <message>
        <source>В %1 сохранено показаний: %2</source>
        <translation>Readings saved to %1: %2</translation>
    </message>
    <message>
        <source>запись не удалась</source>
        <translation>writing failed</translation>
    </message>
    <message>
        <source>Хранилище паролей недоступно (%1): пароли и ключи для %2 не сохранены нигде.</source>
        <translation>The password store is not available (%1): the passwords and keys of %2 are saved nowhere.</translation>
    </message>
    <message>
        <source>; показаний, снятых за это время и пропавших: %1</source>
        <translation>; readings taken meanwhile and lost: %1</translation>
    </message>
    <message>
        <source>запись снова идёт в %1</source>
        <translation>recording again to %1</translation>
    </message>
    <message>
        <source>записать не удаётся: %1</source>
        <translation>cannot record: %1</translation>
    </message>
    <message>
        <source>нет связи с сервером</source>
        <translation>no connection to the server</translation>
    </message>
    <message>
        <source>соединение не установилось вовремя</source>
        <translation>the connection timed out</translation>
    </message>
    <message>
        <source>нет ответа (чтение не удалось или не успело)</source>
        <translation>no reply (reading failed or timed out)</translation>
    </message>
    <message>
        <source>запрос не удалось отправить</source>
        <translation>the request could not be sent</translation>
    </message>
    <message>
        <source>не удалось установить TLS-соединение</source>
        <translation>the TLS handshake failed</translation>
    </message>
    <message>
        <source>не удалось загрузить сертификаты системы</source>
        <translation>the system&apos;s certificates could not be loaded</translation>
    </message>
    <message>
        <source>сертификату сервера нет доверия</source>
        <translation>the server&apos;s certificate is not trusted</translation>
    </message>
    <message>
        <source>ответ длиннее %1 КиБ</source>
        <translation>the reply is longer than %1 KiB</translation>
    </message>
    <message>
        <source>ответ шёл дольше %1 с</source>
        <translation>the reply took longer than %1 s</translation>
    </message>
    <message>
        <source>это не адрес службы: %1</source>
        <translation>not a service URL: %1</translation>
    </message>
    <message>
        <source>имя сервера нельзя проверить: %1</source>
        <translation>the host name cannot be checked: %1</translation>
    </message>
    <message>
        <source>прервано при завершении</source>
        <translation>cut short at the end</translation>
    </message>
    <message>
        <source>запрос не удался (%1)</source>
        <translation>the request failed (%1)</translation>
    </message>
    <message>
        <source>: канал, который никто не читает</source>
        <translation>: a pipe that nobody reads</translation>
    </message>
    <message>
        <source>: это не запись этой программы: её заголовок «%1», наш «%2»</source>
        <translation>: not a recording of this program: its header is “%1”, ours is “%2”</translation>
    </message>
    <message>
        <source>не заполнено нужное поле</source>
        <translation>a needed field is empty</translation>
    </message>
    <message>
        <source>не удаётся слушать %1 (не слушает ли там другая программа или другой монитор?)</source>
        <translation>cannot listen on %1 (is another program, or another monitor, listening there?)</translation>
    </message>
    <message>
        <source>нужен HOST:PORT или [IPv6]:PORT, например 127.0.0.1:9632</source>
        <translation>takes HOST:PORT or [IPv6]:PORT, e.g. 127.0.0.1:9632</translation>
    </message>
    <message>
        <source>нужен http://HOST[:PORT][/PATH] или https://…, адрес IPv6 в скобках</source>
        <translation>takes http://HOST[:PORT][/PATH] or https://…, an IPv6 host in brackets</translation>
    </message>
    <message>
        <source>в адресе не может быть пользователя, пробела или фрагмента (#)</source>
        <translation>takes no user, space or fragment (#) in the URL</translation>
    </message>
    <message>
        <source>в адресе нужен путь перед запросом (?)</source>
        <translation>takes a path before a query (?)</translation>
    </message>
    <message>
        <source>нет такого файла: %1</source>
        <translation>names no file: %1</translation>
    </message>
    <message>
        <source>, серийный номер %1</source>
        <translation>, serial %1</translation>
    </message>
    <message>
        <source>число от %1 до %2</source>
        <translation>a number from %1 to %2</translation>
    </message>
    <message>
        <source>: уже записывается другим Kestrion (процесс %1)</source>
        <translation>: recorded by another Kestrion (process %1) already</translation>
    </message>
    <message>
        <source>: уже записывается другим Kestrion</source>
        <translation>: recorded by another Kestrion already</translation>
    </message>
    <message>
        <source>Запись занята</source>
        <translation>Recording taken</translation>
    </message>
    <message>
        <source>Этот файл уже записывает другой Kestrion, и здесь ничего не записывается. Остановить мониторинг и показать его запись?</source>
        <translation>Another Kestrion records this file already, and nothing is recorded here. Stop monitoring and show its recording?</translation>
    </message>
    <message>
        <source>%1: показаний ещё нет</source>
        <translation>%1 has no readings yet</translation>
    </message>
    <message>
        <source>порт занят другой программой или на миг; попробуйте ещё раз</source>
        <translation>the port is in use by another program, or busy for a moment; try again</translation>
    </message>
    <message>
        <source>Не выбрано, куда записывать: выберите папку или файл, или «без записи».</source>
        <translation>Nowhere to record chosen: choose a folder or a file, or “not recording”.</translation>
    </message>
    <message>
        <source>Идёт мониторинг. Открыть запись в новом окне или остановить мониторинг и открыть её здесь?</source>
        <translation>Monitoring is on. Open the recording in a new window, or stop monitoring and open it here?</translation>
    </message>
    <message>
        <source>В новом окне</source>
        <translation>In a new window</translation>
    </message>
    <message>
        <source>Остановить и открыть здесь</source>
        <translation>Stop and open here</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>Показания убраны с графиков; доза считается заново.</source>
        <translation>Readings cleared from the charts; the dose counts anew.</translation>
    </message>
    <message>
        <source>Опрос продолжается.</source>
        <translation>Reading goes on.</translation>
    </message>
    <message>
        <source>нет данных в записи</source>
        <translation>no such values in the recording</translation>
    </message>
    <message>
        <source>Проба…</source>
        <translation>Sample…</translation>
    </message>
    <message>
        <source>Сравнить счёт импульсов пробы с фоном</source>
        <translation>Compare a sample&apos;s pulse count with the background</translation>
    </message>
    <message>
        <source>Проба</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Для пробы нужны показания не реже раза в %1 с. Перезапустить опрос с интервалом %1 с? После пробы интервал вернётся.</source>
        <translation>A sample needs readings at least every %1 s. Restart reading at an interval of %1 s? The interval is put back after the sample.</translation>
    </message>
    <message>
        <source>интервал опроса больше %1 с.</source>
        <translation>the interval is longer than %1 s.</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Проба выше фона</source>
        <translation>The sample is above the background</translation>
    </message>
    <message>
        <source>Выше фона не обнаружено</source>
        <translation>Nothing found above the background</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Begin</translation>
    </message>
    <message>
        <source>Дальше</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>например, плитка из ванной</source>
        <translation>e.g. a bathroom tile</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Фон, имп/мин</source>
        <translation>Background, pulses/min</translation>
    </message>
    <message>
        <source>С пробой, имп/мин</source>
        <translation>With the sample, pulses/min</translation>
    </message>
    <message>
        <source>Разность, имп/мин</source>
        <translation>Difference, pulses/min</translation>
    </message>
    <message>
        <source>Сохранить историю…</source>
        <translation>Save the history…</translation>
    </message>
    <message>
        <source>Что измеряем:</source>
        <translation>What is measured:</translation>
    </message>
    <message>
        <source>Фон:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>с пробой:</source>
        <translation>with the sample:</translation>
    </message>
    <message>
        <source>Считать:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>Прежние пробы:</source>
        <translation>Earlier samples:</translation>
    </message>
    <message>
        <source>Уберите пробу подальше от прибора и нажмите «Начать»: сначала считается фон.</source>
        <translation>Take the sample away from the meter and press “Begin”: the background is counted first.</translation>
    </message>
    <message>
        <source>Опрос не начат: </source>
        <translation>Reading not begun: </translation>
    </message>
    <message>
        <source>Уберите пробу подальше от прибора: считается фон.</source>
        <translation>Keep the sample away from the meter: the background is being counted.</translation>
    </message>
    <message>
        <source>Проба у прибора: считаются импульсы с пробой.</source>
        <translation>The sample is by the meter: its pulses are being counted.</translation>
    </message>
    <message>
        <source>Прервано. Уберите пробу подальше от прибора и нажмите «Начать».</source>
        <translation>Stopped. Take the sample away from the meter and press “Begin”.</translation>
    </message>
    <message>
        <source>Фон сосчитан. Положите пробу к прибору и нажмите «Дальше».</source>
        <translation>The background is counted. Put the sample by the meter and press “Next”.</translation>
    </message>
    <message>
        <source> Нет показания: </source>
        <translation> No reading: </translation>
    </message>
    <message>
        <source>; счёт продолжается.</source>
        <translation>; counting goes on.</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>С пробой</source>
        <translation>With the sample</translation>
    </message>
    <message>
        <source>%1: %2 имп. за %3, %4 имп/мин</source>
        <translation>%1: %2 pulses in %3, %4 pulses/min</translation>
    </message>
    <message>
        <source>Ждём показаний прибора…</source>
        <translation>Waiting for the meter&apos;s readings…</translation>
    </message>
    <message>
        <source> (%1 мкР/ч)</source>
        <translation> (%1 µR/h)</translation>
    </message>
    <message>
        <source>Прервано, по сосчитанному: </source>
        <translation>Stopped, from what was counted: </translation>
    </message>
    <message>
        <source>С пробой на %1 ± %2 имп/мин больше фона%3, в %4 раза больше; порог решения %5 имп/мин.</source>
        <translation>With the sample, %1 ± %2 pulses/min above the background%3, %4 times it; decision threshold %5 pulses/min.</translation>
    </message>
    <message>
        <source>Превышение меньше %1 имп/мин%2 над фоном за это время не заметить; разность %3 ± %4 имп/мин.</source>
        <translation>Less than %1 pulses/min%2 above the background could not be seen in this time; difference %3 ± %4 pulses/min.</translation>
    </message>
    <message>
        <source>Готово. Уберите пробу; записано в </source>
        <translation>Done. Take the sample away; kept in </translation>
    </message>
    <message>
        <source>Готово, но не записано в %1: %2</source>
        <translation>Done, but not kept in %1: %2</translation>
    </message>
    <message>
        <source> (прервано)</source>
        <translation> (stopped)</translation>
    </message>
    <message>
        <source>Сохранить историю проб</source>
        <translation>Save the history of samples</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>История проб сохранена в </source>
        <translation>The history of samples is saved in </translation>
    </message>
    <message>
        <source>Не удалось сохранить историю проб в </source>
        <translation>Could not save the history of samples in </translation>
    </message>
    <message>
        <source>Прибор пропал во время роста скорости счёта (с %1 до %2 имп/мин), примерно в %3: чем кончился рост, неизвестно</source>
        <translation>The meter went away during a rise of the count rate (from %1 to %2 pulses/min), at about %3: how the rise ended is not known</translation>
    </message>
    <message>
        <source>Фон сменился: %1 имп/мин вместо %2 примерно с %3; это теперь его обычный уровень</source>
        <translation>The background has moved: %1 pulses/min instead of %2 since about %3; this is its usual level now</translation>
    </message>
    <message>
        <source>Рост скорости счёта: %1 имп/мин при обычных %2 (+%3 %)</source>
        <translation>A rise of the count rate: %1 pulses/min against the usual %2 (+%3 %)</translation>
    </message>
    <message>
        <source>%1 %2 за 3 ч до роста</source>
        <translation>%1 %2 in the 3 h before the rise</translation>
    </message>
    <message>
        <source>%1 %2 за время роста</source>
        <translation>%1 %2 during the rise</translation>
    </message>
    <message>
        <source>давление</source>
        <translation>pressure</translation>
    </message>
    <message>
        <source>температура</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source> и </source>
        <translation> and </translation>
    </message>
</context>
</TS>
