<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>BenchHelp</name>
    <message>
        <source>Check of this bench</source>
        <translation>ベンチの点検</translation>
    </message>
    <message>
        <source>Support report</source>
        <translation>サポートレポート</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>テキストファイル (*.txt)</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>確認しています…</translation>
    </message>
    <message>
        <source>Writing the support report to %1…</source>
        <translation>サポートレポートを %1 に書いています…</translation>
    </message>
</context>
<context>
    <name>CertificateSaving</name>
    <message>
        <source>Label of MMSI %1</source>
        <translation>MMSI %1 のラベル</translation>
    </message>
    <message>
        <source>Certificate of MMSI %1</source>
        <translation>MMSI %1 の証明書</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF ファイル (*.pdf)</translation>
    </message>
</context>
<context>
    <name>Checkup</name>
    <message>
        <source>The serial ports could not be listed.</source>
        <translation>シリアルポートを一覧できませんでした。</translation>
    </message>
    <message>
        <source>No serial port is present.</source>
        <translation>シリアルポートがありません。</translation>
    </message>
    <message>
        <source>Plug in the radio&apos;s USB serial adapter.</source>
        <translation>無線機のUSBシリアルアダプターを接続してください。</translation>
    </message>
    <message>
        <source>Port %1: %2.</source>
        <translation>ポート %1: %2。</translation>
    </message>
    <message>
        <source>Port %1 cannot be opened by this user.</source>
        <translation>このユーザーはポート %1 を開けません。</translation>
    </message>
    <message>
        <source>Port %1 cannot be opened by this user: %2.</source>
        <translation>このユーザーはポート %1 を開けません: %2。</translation>
    </message>
    <message>
        <source>The adapter %1 has no working port.</source>
        <translation>アダプター %1 には動作するポートがありません。</translation>
    </message>
    <message>
        <source>The radio on %1 does not answer as it should.</source>
        <translation>%1 の無線機が正しく応答しません。</translation>
    </message>
    <message>
        <source>The radio on %1 answers; it holds no MMSI yet.</source>
        <translation>%1 の無線機は応答します。MMSIはまだ設定されていません。</translation>
    </message>
    <message>
        <source>The radio on %1 answers; it holds the MMSI %2.</source>
        <translation>%1 の無線機は応答します。MMSI %2 が設定されています。</translation>
    </message>
    <message>
        <source>How the connection to the record&apos;s server is protected is not known.</source>
        <translation>記録のサーバーへの接続がどのように保護されているか分かりません。</translation>
    </message>
    <message>
        <source>Ask the record&apos;s owner whether the server takes TLS.</source>
        <translation>サーバーがTLSに対応しているか記録の管理者に確認してください。</translation>
    </message>
    <message>
        <source>The connection to the record&apos;s server: %1.</source>
        <translation>記録のサーバーへの接続: %1。</translation>
    </message>
    <message>
        <source>Add sslmode=verify-full and the server&apos;s certificate authority to the record&apos;s address.</source>
        <translation>記録のアドレスに sslmode=verify-full とサーバーの認証局を追加してください。</translation>
    </message>
    <message>
        <source>Add sslmode=verify-full to the record&apos;s address once the server takes TLS.</source>
        <translation>サーバーがTLSに対応したら、記録のアドレスに sslmode=verify-full を追加してください。</translation>
    </message>
    <message>
        <source>%1 MB are left on the record&apos;s disk.</source>
        <translation>記録のディスクの空きは %1 MB です。</translation>
    </message>
    <message>
        <source>Make room on the disk of %1.</source>
        <translation>%1 のディスクに空きを作ってください。</translation>
    </message>
    <message>
        <source>The record is off: nothing of the connects and Sets is kept.</source>
        <translation>記録はオフです: 接続と設定は何も残りません。</translation>
    </message>
    <message>
        <source>Leave out --no-record, or give --record WHERE.</source>
        <translation>--no-record を外すか、--record WHERE を指定してください。</translation>
    </message>
    <message>
        <source>The record: %1.</source>
        <translation>記録: %1。</translation>
    </message>
    <message>
        <source>The record cannot be used: %1.</source>
        <translation>記録を使用できません: %1。</translation>
    </message>
    <message>
        <source>This machine&apos;s clock and the record server&apos;s agree.</source>
        <translation>このマシンの時計と記録のサーバーの時計は一致しています。</translation>
    </message>
    <message>
        <source>This machine&apos;s clock is %1 s behind the record server&apos;s.</source>
        <translation>このマシンの時計は記録のサーバーより %1 秒遅れています。</translation>
    </message>
    <message>
        <source>This machine&apos;s clock is %1 s ahead of the record server&apos;s.</source>
        <translation>このマシンの時計は記録のサーバーより %1 秒進んでいます。</translation>
    </message>
    <message>
        <source>Set this machine&apos;s clock right (network time), since the record&apos;s rows take their times from both.</source>
        <translation>記録の行は両方の時計から時刻を取るため、このマシンの時計を(ネットワーク時刻で)合わせてください。</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>%1 %2, Qt %3, the MID table as of %4 with %5 countries.</source>
        <translation>%1 %2、Qt %3、MIDテーブルは %4 時点で %5 か国。</translation>
    </message>
    <message>
        <source>The record&apos;s file is not made yet: the first connect makes it.</source>
        <translation>記録のファイルはまだありません。最初の接続で作られます。</translation>
    </message>
    <message>
        <source>The record&apos;s tables are of version %1, newer than this program&apos;s %2: this program is older than the record.</source>
        <translation>記録の表はバージョン %1 で、このプログラムの %2 より新しいものです。このプログラムは記録より古いものです。</translation>
    </message>
    <message>
        <source>Install on this bench the version of the programs that made the record, or a newer one.</source>
        <translation>この作業台に、記録を作ったバージョン以降のプログラムをインストールしてください。</translation>
    </message>
    <message>
        <source>The record&apos;s tables are of this program&apos;s version, %1.</source>
        <translation>記録の表はこのプログラムのバージョン %1 です。</translation>
    </message>
    <message>
        <source>The record holds no tables yet.</source>
        <translation>記録にはまだ表がありません。</translation>
    </message>
    <message>
        <source>The record&apos;s tables are of version %1, older than this program&apos;s %2.</source>
        <translation>記録の表はバージョン %1 で、このプログラムの %2 より古いものです。</translation>
    </message>
    <message>
        <source>The next connect brings them up to date, or now: %1.</source>
        <translation>次の接続で最新にされます。今すぐ行うには: %1。</translation>
    </message>
    <message>
        <source>The owner must bring it up to date: as the record&apos;s owner, run %1.</source>
        <translation>所有者が最新にする必要があります。記録の所有者として %1 を実行してください。</translation>
    </message>
    <message>
        <source>The owner must bring it up to date: as the file&apos;s owner, run %1.</source>
        <translation>所有者が最新にする必要があります。ファイルの所有者として %1 を実行してください。</translation>
    </message>
    <message>
        <source>This user owns the record&apos;s file: it may add rows and bring the file up to date.</source>
        <translation>このユーザーは記録のファイルの所有者です。行の追加とファイルの更新ができます。</translation>
    </message>
    <message>
        <source>This user may not write the record&apos;s file.</source>
        <translation>このユーザーは記録のファイルに書き込めません。</translation>
    </message>
    <message>
        <source>Give its owner the right to write it: chmod 600 %1.</source>
        <translation>所有者に書き込み権を与えてください: chmod 600 %1。</translation>
    </message>
    <message>
        <source>The login %1 is the record&apos;s owner: it may add rows and make and bring up to date the tables.</source>
        <translation>ログイン %1 は記録の所有者です。行の追加と、表の作成・更新ができます。</translation>
    </message>
    <message>
        <source>The login %1 is a bench: it may add rows; the owner brings the tables up to date.</source>
        <translation>ログイン %1 は作業台です。行を追加できます。表の更新は所有者が行います。</translation>
    </message>
    <message>
        <source>The login %1 is no owner: it may add rows once the owner has made the tables.</source>
        <translation>ログイン %1 は所有者ではありません。所有者が表を作った後に行を追加できます。</translation>
    </message>
    <message>
        <source>The login %1 may not add rows to the record.</source>
        <translation>ログイン %1 は記録に行を追加できません。</translation>
    </message>
    <message>
        <source>Have the server&apos;s administrator make it a member of the benches&apos; group role that pelora-mmsi record benches names.</source>
        <translation>サーバーの管理者に、pelora-mmsi record benches が示す作業台のグループロールのメンバーにしてもらってください。</translation>
    </message>
    <message>
        <source>The certificates&apos; %1 text is written in %2.</source>
        <translation>証明書の%1の文字は %2 で書かれます。</translation>
    </message>
    <message>
        <source>No font for the certificates&apos; %1 text is installed.</source>
        <translation>証明書の%1の文字のフォントがインストールされていません。</translation>
    </message>
    <message>
        <source>Install the font %1.</source>
        <translation>フォント %1 をインストールしてください。</translation>
    </message>
    <message>
        <source>No printer is set up: labels and certificates can be saved, not printed.</source>
        <translation>プリンターが設定されていません。ラベルと証明書は保存できますが、印刷できません。</translation>
    </message>
    <message>
        <source>Where this bench prints, add the workshop&apos;s printer to the system&apos;s printers.</source>
        <translation>この作業台で印刷する場合は、作業場のプリンターをシステムのプリンターに追加してください。</translation>
    </message>
    <message>
        <source>The default printer %1 is stopped: it would hold the pages without printing them.</source>
        <translation>既定のプリンター %1 は停止しています。ページを印刷せずに保留します。</translation>
    </message>
    <message>
        <source>The printer %1 is stopped: it would hold the pages without printing them.</source>
        <translation>プリンター %1 は停止しています。ページを印刷せずに保留します。</translation>
    </message>
    <message>
        <source>Start it again (cupsenable %1) or choose another printer.</source>
        <translation>再開する (cupsenable %1) か、別のプリンターを選んでください。</translation>
    </message>
    <message>
        <source>Printers: %1.</source>
        <translation>プリンター: %1。</translation>
    </message>
    <message>
        <source>No printer is the default: a page printed without a printer&apos;s name is refused.</source>
        <translation>既定のプリンターがありません。プリンター名を指定しない印刷は拒否されます。</translation>
    </message>
    <message>
        <source>Make the workshop&apos;s printer the system&apos;s default (lpoptions -d NAME), or name it with =PRINTER.</source>
        <translation>作業場のプリンターをシステムの既定にする (lpoptions -d NAME) か、=PRINTER で名前を指定してください。</translation>
    </message>
    <message>
        <source>Certificates and labels cannot be made on this bench.</source>
        <translation>この作業台では証明書とラベルを作れません。</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>欧文</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Prints the result as one JSON object.</source>
        <translation>結果を1つのJSONオブジェクトとして出力します。</translation>
    </message>
    <message>
        <source>The file to write the report to.</source>
        <translation>レポートを書き込むファイル。</translation>
    </message>
    <message>
        <source>Checks this bench: the program, the ports and their adapters, with --port the radio, and the record. One line per check, &quot;ok&quot;, &quot;warning&quot; or &quot;problem&quot;, with what to do; exit status 11 when a check finds a problem.</source>
        <translation>このベンチを点検します: プログラム、ポートとそのアダプター、--port を指定すれば無線機、そして記録。点検ごとに1行で「正常」「警告」「問題」と対処を示し、問題があれば終了ステータス11で終わります。</translation>
    </message>
    <message>
        <source>As the program ends, whatever happened, writes every command&apos;s outcome and the line&apos;s last exchanges to FILE.</source>
        <translation>プログラムの終了時に、結果にかかわらず、各コマンドの結果と回線の直近のやり取りを FILE に書き込みます。</translation>
    </message>
    <message>
        <source>Connects to the radio and prints its MMSI, or &quot;blank&quot;.</source>
        <translation>無線機に接続し、MMSIまたは &quot;blank&quot; を出力します。</translation>
    </message>
    <message>
        <source>The nine digits to write.</source>
        <translation>書き込む9桁の数字。</translation>
    </message>
    <message>
        <source>Goes up to the first write, prints the lines it would send, sends nothing.</source>
        <translation>最初の書き込みの直前まで進み、送信する行を出力します。何も送信しません。</translation>
    </message>
    <message>
        <source>Connects to a radio without an MMSI, writes the MMSI once asked twice, and reads it back.</source>
        <translation>MMSIが未設定の無線機に接続し、2回確認したうえでMMSIを書き込み、読み出して確認します。</translation>
    </message>
    <message>
        <source>Writes a number whose MID no country holds, once asked; without it such a number is refused.</source>
        <translation>どの国にも割り当てられていないMIDの番号も、確認のうえ書き込みます。指定しなければ、そのような番号は拒否します。</translation>
    </message>
    <message>
        <source>Prints CSV (RFC 4180) with a header row.</source>
        <translation>見出し行付きのCSV（RFC 4180）で出力します。</translation>
    </message>
    <message>
        <source>Only rows from DATE (YYYY-MM-DD, local time) on.</source>
        <translation>DATE（YYYY-MM-DD、現地時刻）以降の行だけを出します。</translation>
    </message>
    <message>
        <source>Only rows whose MMSI before or asked for begins with DIGITS.</source>
        <translation>設定前または設定したMMSIが DIGITS で始まる行だけを出します。</translation>
    </message>
    <message>
        <source>The vessel&apos;s name.</source>
        <translation>船名。</translation>
    </message>
    <message>
        <source>The vessel&apos;s call sign.</source>
        <translation>船舶の呼出符号。</translation>
    </message>
    <message>
        <source>The number of the licence or certificate the MMSI is on.</source>
        <translation>MMSIが記載された免許状または証明書の番号。</translation>
    </message>
    <message>
        <source>The radio&apos;s model.</source>
        <translation>無線機の型式。</translation>
    </message>
    <message>
        <source>The radio&apos;s serial number.</source>
        <translation>無線機の製造番号。</translation>
    </message>
    <message>
        <source>Who programs the radio; the user&apos;s name by default.</source>
        <translation>無線機を設定する作業者。既定はユーザーの名前です。</translation>
    </message>
    <message>
        <source>A note for the record.</source>
        <translation>記録に残すメモ。</translation>
    </message>
    <message>
        <source>The MMSI a second time, from the licence; required when the record requires retype and --yes is given.</source>
        <translation>免許状から2回目に入力したMMSI。記録が retype を必須とし、--yes を付けたときに必要です。</translation>
    </message>
    <message>
        <source>Ends with exit status 8 unless the radio holds exactly this MMSI.</source>
        <translation>無線機のMMSIがこの値と一致しなければ終了コード 8 で終わります。</translation>
    </message>
    <message>
        <source>Once the read-back confirms the MMSI, writes its certificate to FILE (PDF).</source>
        <translation>読み出しでMMSIを確認できたら、その証明書を FILE (PDF) に書き出します。</translation>
    </message>
    <message>
        <source>Only Sets whose vessel name or call sign contains TEXT.</source>
        <translation>船名または呼出符号に TEXT を含む設定のみ。</translation>
    </message>
    <message>
        <source>Requires nothing of a Set any more.</source>
        <translation>設定に何も必須としないようにします。</translation>
    </message>
    <message>
        <source>Sets what every bench sharing the record requires of a Set: a comma-separated list of %1. Without a list, prints it.</source>
        <translation>記録を共有するすべての作業台で、設定に必須とする項目を決めます: %1 をカンマで区切って指定します。指定しなければ現在の一覧を出力します。</translation>
    </message>
    <message>
        <source>The record&apos;s row of a confirmed Set.</source>
        <translation>確認済みの設定の記録の行番号。</translation>
    </message>
    <message>
        <source>The PDF file to write.</source>
        <translation>書き出すPDFファイル。</translation>
    </message>
    <message>
        <source>A 62 x 29 mm label for the radio instead of the certificate.</source>
        <translation>証明書の代わりに、無線機に貼る 62 x 29 mm のラベル。</translation>
    </message>
    <message>
        <source>Writes the certificate of a Set confirmed by the read-back, with its QR code.</source>
        <translation>読み出しで確認済みの設定の証明書を、QRコード付きで書き出します。</translation>
    </message>
    <message>
        <source>Lists the serial ports present: device, label, chip, serial number and USB location, TAB-separated; then the USB serial adapters without a working port, with what to do.</source>
        <translation>接続されているシリアルポートを一覧表示します: デバイス、名前、チップ、シリアル番号、USBの場所をTABで区切って。続けて、使えるポートのないUSBシリアルアダプターと、その対処を表示します。</translation>
    </message>
    <message>
        <source>Adds the work orders of a CSV file (UTF-8 or Shift_JIS) with a header row naming its columns: mmsi, vessel, call_sign, licence, radio_model, radio_serial, note. Nothing is added unless every line is good.</source>
        <translation>CSVファイル（UTF-8 または Shift_JIS）の作業指示を追加します。見出し行で列を指定します: mmsi、vessel、call_sign、licence、radio_model、radio_serial、note。すべての行が正しいときだけ追加します。</translation>
    </message>
    <message>
        <source>Only the open orders.</source>
        <translation>未着手の作業指示だけ。</translation>
    </message>
    <message>
        <source>Only the orders done.</source>
        <translation>完了した作業指示だけ。</translation>
    </message>
    <message>
        <source>Every order, cancelled ones too (the default).</source>
        <translation>取り消したものも含むすべての作業指示（既定）。</translation>
    </message>
    <message>
        <source>Writes the label of each order done into FOLDER (PDF).</source>
        <translation>完了した作業指示ごとのラベルを FOLDER に書き出します（PDF）。</translation>
    </message>
    <message>
        <source>Writes the certificate of each order done into FOLDER (PDF).</source>
        <translation>完了した作業指示ごとの証明書を FOLDER に書き出します（PDF）。</translation>
    </message>
    <message>
        <source>Programs the open work orders radio after radio: waits for a radio on the port, sets the next order into a blank one as set does, and waits for it to be disconnected; until no order is left open or in progress on another bench.</source>
        <translation>未着手の作業指示を無線機ごとに順に設定します: ポートに無線機がつながるのを待ち、MMSIが未設定の無線機に次の作業指示を set と同じように設定し、無線機が外されるのを待ちます。未着手の作業指示も、他の作業台で進行中の作業指示もなくなるまで続けます。</translation>
    </message>
    <message>
        <source>Prints the record, newest first: row, time, event, host, port, adapter&apos;s serial number, MMSI before, MMSI asked for, outcome, vessel, radio serial number, the server&apos;s login that wrote it (login@address); a Set whose program died is &quot;interrupted&quot;.</source>
        <translation>記録を新しい順に出力します: 行番号、時刻、種類、ホスト、ポート、アダプターのシリアル番号、設定前のMMSI、指定したMMSI、結果、船名、無線機の製造番号、書き込んだサーバーのログイン（login@address）。プログラムが途中で終了した設定は &quot;interrupted&quot; です。</translation>
    </message>
    <message>
        <source>Makes the members of the server&apos;s group role ROLE the benches that share the record, and no other role. Without a role, prints it.</source>
        <translation>サーバーのグループロール ROLE のメンバーを、記録を共有する作業台とします（ほかのロールは作業台ではなくなります）。ロールを指定しないと、現在のロールを表示します。</translation>
    </message>
    <message>
        <source>Lists the printers this system offers, for --print-label and --print-certificate: name and description, TAB-separated, then whether it is the default printer and whether it is stopped.</source>
        <translation>このシステムで使えるプリンターを --print-label と --print-certificate のために一覧にします: 名前と説明をタブ区切りで、続いて既定のプリンターかどうか、停止中かどうか。</translation>
    </message>
    <message>
        <source>Once the read-back confirms the MMSI, prints its label (62 x 29 mm) on PRINTER, given as --print-label=PRINTER, or on the system&apos;s default printer.</source>
        <translation>読み出しでMMSIを確認できたら、そのラベル（62 x 29 mm）を PRINTER（--print-label=PRINTER の形で指定）に、指定がなければシステムの既定のプリンターに印刷します。</translation>
    </message>
    <message>
        <source>Once the read-back confirms the MMSI, prints its certificate on PRINTER, given as --print-certificate=PRINTER, or on the system&apos;s default printer.</source>
        <translation>読み出しでMMSIを確認できたら、その証明書を PRINTER（--print-certificate=PRINTER の形で指定）に、指定がなければシステムの既定のプリンターに印刷します。</translation>
    </message>
    <message>
        <source>Prints it on PRINTER, given as --print=PRINTER, or on the system&apos;s default printer: a page printed again.</source>
        <translation>PRINTER（--print=PRINTER の形で指定）に、指定がなければシステムの既定のプリンターに印刷します（刷り直し）。</translation>
    </message>
    <message>
        <source>Writes a plain text file for the developers: the check-up of this bench, the versions, the system, the ports, the record&apos;s address without its password and the last rows made on this machine; with --port, the radio&apos;s connect and the line&apos;s exchanges. Nothing secret.</source>
        <translation>開発者向けのテキストファイルを書き出します: この作業台の点検、バージョン、システム、ポート、パスワードを除いた記録のアドレス、このマシンで作られた最後の行。--port を付けると、無線機への接続と回線のやり取りも。秘密は含みません。</translation>
    </message>
    <message>
        <source>Cancels the work order ID, open or waiting for a check.</source>
        <translation>未着手または要確認の作業指示 ID を取り消します。</translation>
    </message>
    <message>
        <source>Opens the work order ID, waiting for a check, again for any radio, once you say that the radio of its Set does not hold its MMSI. Asked on the terminal, never answered by a script.</source>
        <translation>要確認の作業指示 ID を未着手に戻し、どの無線機にも設定できるようにします。その設定で書き込もうとした無線機にMMSIが設定されていないと、あなたが答えたときだけ戻します。質問は端末で行い、スクリプトからは答えられません。</translation>
    </message>
    <message>
        <source>Lists the work orders, open ones first, in the order they were imported: id, state, MMSI, vessel, call sign, licence, radio model, radio serial number, note, the Set&apos;s row, why it waits for a check. Also: orders import FILE.csv, orders cancel ID, orders reopen ID, orders run --port PORT.</source>
        <translation>作業指示を、未着手のものから取り込んだ順に表示します: ID、状態、MMSI、船名、呼出符号、免許番号、無線機の型式、無線機の製造番号、備考、設定の行、要確認の理由。ほかに: orders import FILE.csv、orders cancel ID、orders reopen ID、orders run --port PORT。</translation>
    </message>
    <message>
        <source>Answers Yes to the two confirmations; an MMSI the workshop requires typed again is still typed for each radio. An order whose MMSI the record holds from another Set is never written: it waits for a person.</source>
        <translation>2回の確認に「はい」と答えます。工場がMMSIの再入力を必須としている場合は、無線機ごとに再入力します。MMSIが別の設定ですでに記録にある作業指示は書き込まず、人の確認を待ちます。</translation>
    </message>
    <message>
        <source>Answers Yes to every question but one: an MMSI that the record holds from another Set is refused (exit status 14) unless --replacing-row names it.</source>
        <translation>1つを除くすべての質問に「はい」と答えます。別の設定ですでに記録にあるMMSIは、--replacing-row でその行を指定しない限り拒否します（終了コード 14）。</translation>
    </message>
    <message>
        <source>The record&apos;s row of the Set of the same MMSI whose radio this one replaces; it must be the newest Set of that MMSI. Without it, a person answers that question on the terminal.</source>
        <translation>この無線機が交換用のとき、交換前の無線機に同じMMSIを設定した記録の行番号。そのMMSIの最新の設定の行でなければなりません。指定しなければ、その質問には端末で人が答えます。</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>The MMSI has the wrong number of digits.<byte value="xd"/>
An MMSI has nine digits.</source>
        <translation>MMSIの桁数が間違っています。<byte value="xd"/>
MMSIの桁数は９桁です。</translation>
    </message>
    <message>
        <source>The MMSI is out of range.<byte value="xd"/>
An MMSI lies between 200000000 and 799999999.</source>
        <translation>MMSIの値が範囲外です。<byte value="xd"/>
MMSIの範囲は、200000000 から 799999999 です。</translation>
    </message>
    <message>
        <source>Is the MMSI to be set correct?<byte value="xd"/>
Once set, an MMSI cannot be erased.<byte value="xd"/>
Do you want to go on?</source>
        <translation>設定するMSIは正しいですか?<byte value="xd"/>
一度MMSIの設定すると消去できません。<byte value="xd"/>
よろしいですか?</translation>
    </message>
    <message>
        <source>The MMSI will be set to %1.<byte value="xd"/>
Are you really sure?</source>
        <translation>MMSIを %1 で設定します。<byte value="xd"/>
本当によろしいですか?</translation>
    </message>
    <message>
        <source>The MMSI is the same as before.</source>
        <translation>MMSIが変更前と同じです。</translation>
    </message>
    <message>
        <source>The MMSI has been set.</source>
        <translation>MMSIを設定しました。</translation>
    </message>
    <message>
        <source>The MMSI could not be confirmed.<byte value="xd"/>
Check the state of the radio.</source>
        <translation>MMSIの設定を確認できませんでした。<byte value="xd"/>
無線機の状態を確認してください。</translation>
    </message>
    <message>
        <source>The support report is in %1. It holds the check-up of this bench, the versions, the system, the ports, the record&apos;s address without its password, this run&apos;s commands with the line&apos;s last exchanges, and the last rows made on this machine; no password.</source>
        <translation>サポートレポートは %1 にあります。このベンチの点検結果、バージョン、システム、ポート、パスワードを除いた記録のアドレス、この実行のコマンドと回線の直近のやり取り、このマシンで作られた最近の行を含みます。パスワードは含みません。</translation>
    </message>
    <message>
        <source>The support report could not be written to %1: %2</source>
        <translation>サポートレポートを %1 に書き込めませんでした: %2</translation>
    </message>
    <message>
        <source>Give the file to write the report to with --out FILE.</source>
        <translation>レポートを書き込むファイルを --out FILE で指定してください。</translation>
    </message>
    <message>
        <source>The trace could not be written to %1: %2</source>
        <translation>トレースを %1 に書き込めませんでした: %2</translation>
    </message>
    <message>
        <source>The line&apos;s last exchanges were kept in memory for a support report.</source>
        <translation>回線の直近のやり取りは、サポートレポート用にメモリに保持されています。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>The connection to the radio was lost (%1).<byte value="xd"/>
Check the cable and the radio&apos;s power.</source>
        <translation>無線機との接続が切れました（%1）。<byte value="xd"/>
ケーブルと無線機の電源を確認してください。</translation>
    </message>
    <message>
        <source>Unable to open com port (Error: %1)</source>
        <translation>Unable to open com port (Error: %1)</translation>
    </message>
    <message>
        <source>No port is chosen in the COM list.</source>
        <translation>COMリストでポートが選択されていません。</translation>
    </message>
    <message>
        <source>EscapeCommFunction function failed (Error: %1)</source>
        <translation>EscapeCommFunction function failed (Error: %1)</translation>
    </message>
    <message>
        <source>Port not open</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>Write timeout</source>
        <translation>Write timeout</translation>
    </message>
    <message>
        <source>The radio already holds the MMSI %1; an MMSI cannot be changed.</source>
        <translation>この無線機にはすでにMMSI %1 が設定されています。MMSIは変更できません。</translation>
    </message>
    <message>
        <source>The radio is not connected.</source>
        <translation>無線機が接続されていません。</translation>
    </message>
    <message>
        <source>The radio on %1 did not answer: it did not enter its programming mode.</source>
        <translation>%1 の無線機が応答しません。CPモードに入りませんでした。</translation>
    </message>
    <message>
        <source>The radio on %1 did not answer the read of its MMSI.</source>
        <translation>%1 の無線機がMMSIの読み出しに応答しません。</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Nothing was written: there is no terminal to ask on; give --yes to answer the questions.</source>
        <translation>確認できる端末がないため、何も書き込んでいません。質問に答えるには --yes を指定してください。</translation>
    </message>
    <message>
        <source>Dry run: these lines would be sent; nothing was sent.</source>
        <translation>ドライラン: 次の行を送信するところでした。何も送信していません。</translation>
    </message>
    <message>
        <source>Interrupted: the port is closed.</source>
        <translation>中断しました。ポートを閉じました。</translation>
    </message>
    <message>
        <source>[y/N] </source>
        <translation>[y/N] </translation>
    </message>
    <message>
        <source>Give the radio&apos;s port with --port DEVICE (see: %1 ports).</source>
        <translation>無線機のポートを --port DEVICE で指定してください（一覧: %1 ports）。</translation>
    </message>
    <message>
        <source>Give the MMSI to write with --mmsi DIGITS.</source>
        <translation>書き込むMMSIを --mmsi DIGITS で指定してください。</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>不要な引数です: %1</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>コマンドが指定されていません。</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>不明なコマンドです: %1</translation>
    </message>
    <message>
        <source>--language takes ja or en, not &apos;%1&apos;.</source>
        <translation>--language には ja または en を指定してください（&apos;%1&apos; は使えません）。</translation>
    </message>
    <message>
        <source>en</source>
        <comment>Language of the country names of the MID table: en or ja</comment>
        <translation>ja</translation>
    </message>
    <message>
        <source>Ship station</source>
        <translation>船舶局</translation>
    </message>
    <message>
        <source>Group call number</source>
        <translation>グループ呼出番号</translation>
    </message>
    <message>
        <source>Coast station number</source>
        <translation>海岸局の番号</translation>
    </message>
    <message>
        <source>SAR aircraft number</source>
        <translation>捜索救助航空機の番号</translation>
    </message>
    <message>
        <source>Handheld radio number</source>
        <translation>携帯型無線機の番号</translation>
    </message>
    <message>
        <source>Number of a craft associated with a parent ship</source>
        <translation>親船に付属する船艇の番号</translation>
    </message>
    <message>
        <source>AIS aid to navigation number</source>
        <translation>AIS航路標識の番号</translation>
    </message>
    <message>
        <source>AIS-SART number</source>
        <translation>AIS-SARTの番号</translation>
    </message>
    <message>
        <source>MOB device number</source>
        <translation>MOB装置の番号</translation>
    </message>
    <message>
        <source>EPIRB-AIS number</source>
        <translation>EPIRB-AISの番号</translation>
    </message>
    <message>
        <source>Autonomous maritime radio device number</source>
        <translation>自律型海上無線機器の番号</translation>
    </message>
    <message>
        <source>%1 (MID %2)</source>
        <comment>country, MID</comment>
        <translation>%1 (MID %2)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>kind of MMSI, country (MID)</comment>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>MID %1: not allocated to any country</source>
        <translation>MID %1: どの国にも未割り当て</translation>
    </message>
    <message>
        <source>%1: not a ship station&apos;s MMSI</source>
        <translation>%1: 船舶局のMMSIではありません</translation>
    </message>
    <message>
        <source>Not a valid MMSI</source>
        <translation>有効なMMSIではありません</translation>
    </message>
    <message>
        <source>The MID %1 of this MMSI is not allocated to any country.<byte value="xd"/>
An MMSI cannot be erased once set.<byte value="xd"/>
Set it all the same?</source>
        <translation>このMMSIのMID %1 は、どの国にも割り当てられていません。<byte value="xd"/>
一度MMSIを設定すると消去できません。<byte value="xd"/>
それでも設定しますか?</translation>
    </message>
    <message>
        <source>Nothing was written: the MID %1 is not allocated to any country. Give --allow-unallocated-mid to write it all the same.</source>
        <translation>MID %1 はどの国にも割り当てられていないため、何も書き込んでいません。それでも書き込むには --allow-unallocated-mid を指定してください。</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>it cannot be written (read-only, or no permission)</source>
        <translation>書き込めません（読み取り専用、または権限がありません）</translation>
    </message>
    <message>
        <source>the database server refused the login (user, password in PGPASSWORD or ~/.pgpass, or database name)</source>
        <translation>データベースサーバーがログインを拒否しました（ユーザー、PGPASSWORD または ~/.pgpass のパスワード、データベース名を確認してください）</translation>
    </message>
    <message>
        <source>a newer version of this program made it; update this program</source>
        <translation>新しい版のプログラムが作った記録です。このプログラムを更新してください</translation>
    </message>
    <message>
        <source>the database driver is not installed</source>
        <translation>データベースのドライバーがインストールされていません</translation>
    </message>
    <message>
        <source>the address may not carry a password; give it in PGPASSWORD or ~/.pgpass</source>
        <translation>アドレスにパスワードは書けません。PGPASSWORD または ~/.pgpass に設定してください</translation>
    </message>
    <message>
        <source>the address cannot be used</source>
        <translation>このアドレスは使えません</translation>
    </message>
    <message>
        <source>its administrator</source>
        <translation>管理者</translation>
    </message>
    <message>
        <source>this machine&apos;s setting in %1, made by %2, requires this record: --no-record, and another record in --record or PELORA_RECORD, are refused</source>
        <translation>このコンピューターの設定（%1、設定者: %2）がこの記録を必須としています。--no-record や、--record または PELORA_RECORD による別の記録は使えません</translation>
    </message>
    <message>
        <source>the database reported an error</source>
        <translation>データベースがエラーを返しました</translation>
    </message>
    <message>
        <source>Record: %1<byte value="xd"/>
Problem: %2.</source>
        <translation>記録: %1<byte value="xd"/>
問題: %2。</translation>
    </message>
    <message>
        <source>Nothing was written to the radio: the Set could not be entered in the record first.</source>
        <translation>無線機には何も書き込んでいません: 設定を先に記録に残せませんでした。</translation>
    </message>
    <message>
        <source>This could not be entered in the record.</source>
        <translation>この操作を記録に残せませんでした。</translation>
    </message>
    <message>
        <source>The connection ended before the read-back.</source>
        <translation>読み出しの前に接続が終わりました。</translation>
    </message>
    <message>
        <source>  (nothing is recorded)</source>
        <translation>  （記録なし）</translation>
    </message>
    <message>
        <source>read</source>
        <comment>a connect in the record</comment>
        <translation>読み出し</translation>
    </message>
    <message>
        <source>in progress</source>
        <comment>a Set in the record</comment>
        <translation>実行中</translation>
    </message>
    <message>
        <source>interrupted</source>
        <comment>a Set in the record</comment>
        <translation>中断</translation>
    </message>
    <message>
        <source>confirmed</source>
        <comment>a Set in the record</comment>
        <translation>確認済み</translation>
    </message>
    <message>
        <source>not confirmed</source>
        <comment>a Set in the record</comment>
        <translation>未確認</translation>
    </message>
    <message>
        <source>failed</source>
        <comment>a Set in the record</comment>
        <translation>失敗</translation>
    </message>
    <message>
        <source>not started</source>
        <comment>a Set in the record</comment>
        <translation>未開始</translation>
    </message>
    <message>
        <source>The record: %1</source>
        <translation>記録の場所: %1</translation>
    </message>
    <message>
        <source>PELORA MMSI Setup Tool %1<byte value="xd"/>
Licence: proprietary, all rights reserved.</source>
        <translation>PELORA MMSI Setup Tool %1<byte value="xd"/>
ライセンス: プロプライエタリ、無断転載・複製を禁じます。</translation>
    </message>
    <message>
        <source>Nothing is recorded (--no-record).</source>
        <translation>記録は行いません（--no-record）。</translation>
    </message>
    <message>
        <source>Keeps the record in FILE, or on the PostgreSQL server at postgresql://USER@HOST:PORT/DB (password from PGPASSWORD or ~/.pgpass). Default: $PELORA_RECORD, else a file in the user&apos;s data folder.</source>
        <translation>記録を FILE に、または postgresql://USER@HOST:PORT/DB のPostgreSQLサーバーに残します（パスワードは PGPASSWORD または ~/.pgpass から）。既定: $PELORA_RECORD、なければユーザーのデータフォルダーのファイル。</translation>
    </message>
    <message>
        <source>Records nothing.</source>
        <translation>何も記録しません。</translation>
    </message>
    <message>
        <source>--since takes a date: YYYY-MM-DD.</source>
        <translation>--since には日付を YYYY-MM-DD で指定してください。</translation>
    </message>
    <message>
        <source>--mmsi takes up to nine digits.</source>
        <translation>--mmsi には9桁までの数字を指定してください。</translation>
    </message>
    <message>
        <source>Give --csv or --json, not both.</source>
        <translation>--csv と --json のどちらか一方を指定してください。</translation>
    </message>
    <message>
        <source>Another command is running on this radio; wait for it.</source>
        <translation>この無線機では別の操作を実行中です。終わるまでお待ちください。</translation>
    </message>
    <message>
        <source>The serial port the radio is on; the window offers each one given in its port list.</source>
        <translation>無線機が接続されているシリアルポート。ウィンドウでは、指定したポートをそれぞれポート一覧に加えます。</translation>
    </message>
    <message>
        <source>Uses a simulated radio on a pseudo-terminal; the window offers it in its port list.</source>
        <translation>疑似端末上の模擬無線機を使います。ウィンドウでは、それをポート一覧に加えます。</translation>
    </message>
    <message>
        <source>The simulated radio already holds this nine-digit MMSI.</source>
        <translation>模擬無線機にこの9桁のMMSIがすでに設定されています。</translation>
    </message>
    <message>
        <source>The language of messages: ja or en.</source>
        <translation>メッセージの言語: ja または en。</translation>
    </message>
    <message>
        <source>The record shows the MMSI %1 already written and confirmed on %2, at the bench %3 on the port %4.<byte value="xd"/>
</source>
        <translation>記録によると、MMSI %1 は %2 に作業台 %3 のポート %4 で設定され、確認済みです。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The record shows a Set of the MMSI %1 on %2, at the bench %3 on the port %4, that is not confirmed: it is &quot;%5&quot;. Its radio may hold the number.<byte value="xd"/>
</source>
        <translation>記録によると、MMSI %1 は %2 に作業台 %3 のポート %4 で設定されましたが、確認されていません（状態: 「%5」）。その無線機がこの番号を持っている可能性があります。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>How the Set ended, &quot;%1&quot;, is not in its row %2 of the record %3.</source>
        <translation>設定の結果「%1」は、記録 %3 の行 %2 にまだ入っていません。</translation>
    </message>
    <message>
        <source>It is kept in %1 and entered at the next start of either program; until then the row reads &quot;%2&quot;.</source>
        <translation>結果は %1 に保存し、次にどちらかのプログラムを起動したときに記録へ入れます。それまでその行は「%2」と表示されます。</translation>
    </message>
    <message>
        <source>It could not be kept in %1 either: the row reads &quot;%2&quot;; note the outcome.</source>
        <translation>%1 にも保存できませんでした。その行は「%2」と表示されます。結果を控えておいてください。</translation>
    </message>
    <message>
        <source>How the Set ended, &quot;%1&quot;, could not be entered in its row %2 of the record. The program tries again at the next command and before it ends.</source>
        <translation>設定の結果「%1」を記録の行 %2 に残せませんでした。次のコマンドの時と、プログラムが終わる前に、もう一度記録を試みます。</translation>
    </message>
    <message>
        <source>It went to the vessel &quot;%1&quot;, into the radio with the serial number &quot;%2&quot;.<byte value="xd"/>
</source>
        <translation>船「%1」の、製造番号「%2」の無線機に設定されました。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>A replacement radio for the same vessel may take it again.<byte value="xd"/>
Write it into this radio too?</source>
        <translation>同じ船の交換用の無線機であれば、もう一度設定してかまいません。<byte value="xd"/>
この無線機にも設定しますか?</translation>
    </message>
    <message>
        <source>Certificate of MMSI programming</source>
        <translation>MMSI設定証明書</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>船名</translation>
    </message>
    <message>
        <source>Call sign</source>
        <translation>呼出符号</translation>
    </message>
    <message>
        <source>Licence or certificate number</source>
        <translation>免許状または証明書の番号</translation>
    </message>
    <message>
        <source>Radio model</source>
        <translation>無線機の型式</translation>
    </message>
    <message>
        <source>Radio serial number</source>
        <translation>無線機の製造番号</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>作業台</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>作業者</translation>
    </message>
    <message>
        <source>Record row</source>
        <translation>記録の行番号</translation>
    </message>
    <message>
        <source>Confirmed by reading the radio back.</source>
        <translation>無線機から読み出して確認済み。</translation>
    </message>
    <message>
        <source>Row %1 is not a Set confirmed by reading the radio back: it gets no certificate.</source>
        <translation>行 %1 は読み出しで確認済みの設定ではないため、証明書は作れません。</translation>
    </message>
    <message>
        <source>The record has no row %1.</source>
        <translation>記録に行 %1 はありません。</translation>
    </message>
    <message>
        <source>The certificate could not be written to %1: %2</source>
        <translation>証明書を %1 に書き込めませんでした: %2</translation>
    </message>
    <message>
        <source>Certificate written to %1.</source>
        <translation>証明書を %1 に書き出しました。</translation>
    </message>
    <message>
        <source>The certificate could not be made: its module %1 could not be loaded: %2</source>
        <translation>証明書を作れませんでした: そのモジュール %1 を読み込めませんでした: %2</translation>
    </message>
    <message>
        <source>The certificate could not be made: its module was not loaded at the program&apos;s start.</source>
        <translation>証明書を作れませんでした: そのモジュールがプログラムの起動時に読み込まれていません。</translation>
    </message>
    <message>
        <source>Give the row with --row ID and the file with --out FILE.pdf.</source>
        <translation>行を --row ID で、ファイルを --out FILE.pdf で指定してください。</translation>
    </message>
    <message>
        <source>The two entries differ: check the licence</source>
        <translation>2回の入力が一致しません。免許状を確認してください</translation>
    </message>
    <message>
        <source>Type the MMSI again:</source>
        <translation>MMSIをもう一度入力してください:</translation>
    </message>
    <message>
        <source>The record requires these of every Set: %1</source>
        <translation>記録の設定により、設定には次が必要です: %1</translation>
    </message>
    <message>
        <source>%1 is longer than %2 characters.</source>
        <translation>%1 が %2 文字を超えています。</translation>
    </message>
    <message>
        <source>Unknown requirement: %1 (one of %2)</source>
        <translation>不明な必須項目: %1（%2 のいずれか）</translation>
    </message>
    <message>
        <source>The record requires nothing of a Set.</source>
        <translation>記録は設定に何も必須としていません。</translation>
    </message>
    <message>
        <source>The record requires of every Set: %1</source>
        <translation>記録はすべての設定に次を必須としています: %1</translation>
    </message>
    <message>
        <source>The radio holds no MMSI, not %1.</source>
        <translation>無線機にMMSIは設定されていません（期待値 %1）。</translation>
    </message>
    <message>
        <source>The radio holds %1, not %2.</source>
        <translation>無線機のMMSIは %1 で、%2 ではありません。</translation>
    </message>
    <message>
        <source>No such port is present now: plug the adapter in and choose its port again (pelora-mmsi ports also lists adapters whose driver does not work).</source>
        <translation>このポートは現在ありません。アダプターを接続し、ポートを選び直してください（ドライバーが動作していないアダプターは pelora-mmsi ports でも表示されます）。</translation>
    </message>
    <message>
        <source>The port is in use by another program: close that program.</source>
        <translation>このポートは他のプログラムが使用中です。そのプログラムを終了してください。</translation>
    </message>
    <message>
        <source>The port is in use by %1: close that program.</source>
        <comment>program (process id)</comment>
        <translation>このポートは %1 が使用中です。そのプログラムを終了してください。</translation>
    </message>
    <message>
        <source>Add your user to the %1 group (sudo usermod -aG %1 %2) and log in again</source>
        <comment>group, user</comment>
        <translation>ユーザーを %1 グループに追加し（sudo usermod -aG %1 %2）、ログインし直してください</translation>
    </message>
    <message>
        <source>%1 (serial %2)</source>
        <comment>adapter, serial number</comment>
        <translation>%1（シリアル番号 %2）</translation>
    </message>
    <message>
        <source>USB adapter %1</source>
        <translation>USBアダプター %1</translation>
    </message>
    <message>
        <source>%1 (USB %2)</source>
        <comment>chip, USB ids</comment>
        <translation>%1（USB %2）</translation>
    </message>
    <message>
        <source>No serial number</source>
        <translation>シリアル番号なし</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <translation>シリアル番号: %1</translation>
    </message>
    <message>
        <source>USB location: %1</source>
        <translation>USBの場所: %1</translation>
    </message>
    <message>
        <source>the driver of the adapter&apos;s maker</source>
        <translation>アダプターのメーカーのドライバー</translation>
    </message>
    <message>
        <source>No driver has taken %1: load it (sudo modprobe %2); if it is loaded, brltty may hold the adapter (sudo apt remove brltty).</source>
        <translation>%1 を扱うドライバーがありません。ドライバーを読み込んでください（sudo modprobe %2）。読み込まれている場合は、brltty がアダプターを占有している可能性があります（sudo apt remove brltty）。</translation>
    </message>
    <message>
        <source>No driver has taken %1: load it (sudo modprobe %2).</source>
        <translation>%1 を扱うドライバーがありません。ドライバーを読み込んでください（sudo modprobe %2）。</translation>
    </message>
    <message>
        <source>No driver is installed for %1: install %2.</source>
        <translation>%1 のドライバーがインストールされていません。%2 をインストールしてください。</translation>
    </message>
    <message>
        <source>The driver of %1 does not start it (problem code %2): install %3; a chip that the newest driver refuses needs another cable.</source>
        <translation>%1 のドライバーがデバイスを開始できません（問題コード %2）。%3 をインストールしてください。最新のドライバーが受け付けないチップの場合は、別のケーブルが必要です。</translation>
    </message>
    <message>
        <source>No port present is on the adapter %1. The ports present:</source>
        <translation>アダプター %1 のポートはありません。現在あるポート:</translation>
    </message>
    <message>
        <source>Several ports present are on the adapter %1 (some adapters share one serial number); give one of them by its device:</source>
        <translation>アダプター %1 のポートが複数あります（同じシリアル番号を持つアダプターがあります）。デバイス名でどれか一つを指定してください:</translation>
    </message>
    <message>
        <source>the record&apos;s server does not answer</source>
        <translation>記録のサーバーが応答しません</translation>
    </message>
    <message>
        <source>encrypted, server verified</source>
        <translation>暗号化あり、サーバー確認済み</translation>
    </message>
    <message>
        <source>encrypted, server not verified</source>
        <translation>暗号化あり、サーバー未確認</translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation>暗号化なし</translation>
    </message>
    <message>
        <source>Record: %1 (%2)</source>
        <translation>記録: %1（%2）</translation>
    </message>
    <message>
        <source>no connection now</source>
        <translation>現在は接続なし</translation>
    </message>
    <message>
        <source>Connection to it: %1</source>
        <translation>接続: %1</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, and the record is never opened through one: give the path of the file itself</source>
        <translation>%1 はシンボリックリンクです。記録はリンクを通しては開きません。ファイルそのもののパスを指定してください</translation>
    </message>
    <message>
        <source>other users have rights to %1: make it yours alone with chmod 600 %2</source>
        <translation>他のユーザーが %1 に権限を持っています。chmod 600 %2 で自分だけのものにしてください</translation>
    </message>
    <message>
        <source>other users may write in the folder %1 and so replace the record: make it yours alone with chmod 700 %2</source>
        <translation>他のユーザーがフォルダー %1 に書き込めるため、記録を差し替えられるおそれがあります。chmod 700 %2 で自分だけのものにしてください</translation>
    </message>
    <message>
        <source>%1 belongs to the user %2: copy the record into a folder of your own, or run the program as %2</source>
        <translation>%1 はユーザー %2 のものです。記録を自分のフォルダーにコピーするか、%2 としてプログラムを実行してください</translation>
    </message>
    <message>
        <source>%1 is on a network file system (%2), where the write-ahead log of a record file works for one machine only: keep the file on this machine&apos;s own disk, or share the record on a PostgreSQL server (--record postgresql://USER@HOST:PORT/DB)</source>
        <translation>%1 はネットワークファイルシステム（%2）上にあります。記録ファイルの先行書き込みログは1台のマシンでしか働きません。ファイルをこのマシン自身のディスクに置くか、PostgreSQL サーバーで記録を共有してください（--record postgresql://USER@HOST:PORT/DB）</translation>
    </message>
    <message>
        <source>there is no record there yet; check the path</source>
        <translation>そこにはまだ記録がありません。パスを確認してください</translation>
    </message>
    <message>
        <source>Label written to %1.</source>
        <translation>ラベルを %1 に書き出しました。</translation>
    </message>
    <message>
        <source>The file is neither UTF-8 nor Shift_JIS text.</source>
        <translation>ファイルが UTF-8 でも Shift_JIS でもありません。</translation>
    </message>
    <message>
        <source>A quoted field is not closed.</source>
        <translation>引用符で囲んだ項目が閉じていません。</translation>
    </message>
    <message>
        <source>No orders: a header row and one line an order are needed.</source>
        <translation>作業指示がありません: 見出し行と、作業指示ごとに1行が必要です。</translation>
    </message>
    <message>
        <source>Unknown column; the columns are %1.</source>
        <translation>不明な列です。列は %1 です。</translation>
    </message>
    <message>
        <source>The column is named twice.</source>
        <translation>同じ列が2回あります。</translation>
    </message>
    <message>
        <source>The header names no MMSI column.</source>
        <translation>見出し行にMMSIの列がありません。</translation>
    </message>
    <message>
        <source>More fields than the %1 columns of the header.</source>
        <translation>見出し行の %1 列より項目が多すぎます。</translation>
    </message>
    <message>
        <source>The same MMSI as line %1.</source>
        <translation>%1 行目と同じMMSIです。</translation>
    </message>
    <message>
        <source>The record holds a Set of this MMSI: row %1, %2.</source>
        <translation>記録にこのMMSIの設定があります: 行 %1、%2。</translation>
    </message>
    <message>
        <source>The record holds this MMSI as order %1, %2.</source>
        <translation>記録にこのMMSIの作業指示 %1 があります（%2）。</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>Orders added: %1.</source>
        <translation>作業指示を追加しました: %1 件。</translation>
    </message>
    <message>
        <source>Nothing was imported; problems: %1.</source>
        <translation>何も取り込んでいません。問題: %1 件。</translation>
    </message>
    <message>
        <source>open</source>
        <comment>a work order</comment>
        <translation>未着手</translation>
    </message>
    <message>
        <source>in progress</source>
        <comment>a work order</comment>
        <translation>作業中</translation>
    </message>
    <message>
        <source>done</source>
        <comment>a work order</comment>
        <translation>完了</translation>
    </message>
    <message>
        <source>cancelled</source>
        <comment>a work order</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1 of %2 done, %3 in progress</source>
        <translation>%2 件中 %1 件完了、%3 件作業中</translation>
    </message>
    <message>
        <source>There is no order %1.</source>
        <translation>作業指示 %1 はありません。</translation>
    </message>
    <message>
        <source>The order %1 is cancelled.</source>
        <translation>作業指示 %1 を取り消しました。</translation>
    </message>
    <message>
        <source>Not the number of an order: %1</source>
        <translation>作業指示の番号ではありません: %1</translation>
    </message>
    <message>
        <source>Name the CSV file: pelora-mmsi orders import FILE.csv</source>
        <translation>CSVファイルを指定してください: pelora-mmsi orders import FILE.csv</translation>
    </message>
    <message>
        <source>Give one of --open, --done and --all.</source>
        <translation>--open、--done、--all のどれか一つを指定してください。</translation>
    </message>
    <message>
        <source>Waiting for a radio on %1…</source>
        <translation>%1 に無線機がつながるのを待っています…</translation>
    </message>
    <message>
        <source>Waiting: 1 order in progress on another bench.</source>
        <translation>待機中: 他の作業台で作業指示が1件進行中です。</translation>
    </message>
    <message>
        <source>Waiting: %1 orders in progress on other benches.</source>
        <translation>待機中: 他の作業台で作業指示が%1件進行中です。</translation>
    </message>
    <message>
        <source>Waiting for the port %1 to come back (%2)…</source>
        <translation>ポート %1 が戻るのを待っています（%2）…</translation>
    </message>
    <message>
        <source>A radio without an MMSI answers.</source>
        <translation>MMSIが未設定の無線機が応答しました。</translation>
    </message>
    <message>
        <source>A radio that holds the MMSI %1 answers.</source>
        <translation>MMSI %1 が設定された無線機が応答しました。</translation>
    </message>
    <message>
        <source>Order %1 of %2: MMSI %3 (%4), vessel &quot;%5&quot;, call sign &quot;%6&quot;</source>
        <translation>作業指示 %1/%2: MMSI %3（%4）、船名「%5」、呼出符号「%6」</translation>
    </message>
    <message>
        <source>Done: %1 for &quot;%2&quot;, row %3 of the record.</source>
        <translation>完了: %1（船名「%2」）、記録の行 %3。</translation>
    </message>
    <message>
        <source>The order of %1 for &quot;%2&quot; is open again: %3</source>
        <translation>%1（船名「%2」）の作業指示は未着手に戻りました: %3</translation>
    </message>
    <message>
        <source>This radio is already done for %1: nothing was written.</source>
        <translation>この無線機は %1 の設定が完了しています。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>This radio holds the MMSI %1, which is no order done: nothing was written.</source>
        <translation>この無線機には、完了した作業指示のものではないMMSI %1 が設定されています。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>This blank radio gets no order: the one left is in progress on another bench. Nothing was written.</source>
        <translation>この未設定の無線機に割り当てる作業指示はありません。残りの1件は他の作業台で進行中です。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>This blank radio gets no order: the %1 left are in progress on other benches. Nothing was written.</source>
        <translation>この未設定の無線機に割り当てる作業指示はありません。残りの%1件は他の作業台で進行中です。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Disconnect this radio.</source>
        <translation>この無線機を外してください。</translation>
    </message>
    <message>
        <source>The radio is gone.</source>
        <translation>無線機が外されました。</translation>
    </message>
    <message>
        <source>No open order is left.</source>
        <translation>未着手の作業指示はもうありません。</translation>
    </message>
    <message>
        <source>%1 of %2 done; %3 s for this radio</source>
        <translation>%2 件中 %1 件完了。この無線機は %3 秒</translation>
    </message>
    <message>
        <source>The record&apos;s server was reached without encryption (PGSSLMODE=disable): others on the network could read or change the Set&apos;s row.</source>
        <translation>記録のサーバーには暗号化せずに接続しました（PGSSLMODE=disable）。ネットワーク上の他者がこの設定の行を読んだり変えたりできます。</translation>
    </message>
    <message>
        <source>Recorded by (server login)</source>
        <translation>記録したログイン（サーバー）</translation>
    </message>
    <message>
        <source>The benches are the members of the role %1.</source>
        <translation>作業台はロール %1 のメンバーです。</translation>
    </message>
    <message>
        <source>The benches are the roles that may connect to the database.</source>
        <translation>作業台は、データベースに接続できるすべてのロールです。</translation>
    </message>
    <message>
        <source>the record&apos;s server does not offer TLS, and the connection would be readable and could be taken over on the network: turn on TLS on the server (ssl = on), or, on a network you trust, set PGSSLMODE=disable</source>
        <translation>記録のサーバーが TLS に対応していません。このままでは接続がネットワーク上で読まれ、乗っ取られるおそれがあります。サーバーで TLS を有効にする（ssl = on）か、信頼できるネットワークでは PGSSLMODE=disable を設定してください</translation>
    </message>
    <message>
        <source>the workshop requires every bench to check the record&apos;s server (record require verified-server), and this connection does not: set PGSSLMODE=verify-full and PGSSLROOTCERT to the server&apos;s certificate or its authority&apos;s</source>
        <translation>この工場ではすべての作業台に記録のサーバーの検証を求めています（record require verified-server）が、この接続は検証していません。PGSSLMODE=verify-full と、サーバーの証明書またはその認証局の証明書を PGSSLROOTCERT に設定してください</translation>
    </message>
    <message>
        <source>Radio found: blank</source>
        <translation>無線機を検出しました: 未設定</translation>
    </message>
    <message>
        <source>Radio found: %1</source>
        <translation>無線機を検出しました: %1</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%2 件中 %1 件完了</translation>
    </message>
    <message>
        <source>The work order of %1 is no longer this bench&apos;s: nothing was written.</source>
        <translation>%1 の作業指示は、もうこの作業台の担当ではありません。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Not written: the record holds row %1 of the MMSI %2, %3 on %4 at the bench %5, radio serial number %6. Only a person may write it into another radio: answer the question on a terminal, or name the row of the radio this one replaces with --replacing-row %7.</source>
        <translation>書き込んでいません: 記録に MMSI %2 の行 %1 があります（%4、作業台 %5、無線機の製造番号 %6、状態「%3」）。別の無線機に書き込むかどうかは人が決めます。端末で質問に答えるか、交換前の無線機の行を --replacing-row %7 で指定してください。</translation>
    </message>
    <message>
        <source>confirmed on a later read: the writes of row %1 all took</source>
        <translation>後の読み出しで確認: 行 %1 の書き込みはすべて反映されていました</translation>
    </message>
    <message>
        <source>its Set (row %1) may have written it into a radio that did not confirm it: plug that radio in again, or reopen the order once a person has seen the radio does not hold it</source>
        <translation>その設定（行 %1）で、確認の取れなかった無線機に書き込まれた可能性があります。その無線機をもう一度接続するか、その無線機にMMSIが設定されていないことを人が確かめてから作業指示を未着手に戻してください</translation>
    </message>
    <message>
        <source>the record holds another Set of its MMSI (row %1): cancel the order, or reopen it once a person has seen no radio holds it</source>
        <translation>記録にこのMMSIの別の設定があります（行 %1）。作業指示を取り消すか、どの無線機にもこのMMSIが設定されていないことを人が確かめてから未着手に戻してください</translation>
    </message>
    <message>
        <source>every radio would refuse it (%1): cancel it, or reopen it once the order or the record is mended</source>
        <translation>どの無線機でも拒否されます（%1）。取り消すか、作業指示または記録を直してから未着手に戻してください</translation>
    </message>
    <message>
        <source>a second order of the MMSI of order %1: cancel one of them</source>
        <translation>作業指示 %1 と同じMMSIの作業指示がもう1件あります。どちらかを取り消してください</translation>
    </message>
    <message>
        <source>to check</source>
        <comment>a work order</comment>
        <translation>要確認</translation>
    </message>
    <message>
        <source>not written</source>
        <comment>a Set in the record</comment>
        <translation>未書き込み</translation>
    </message>
    <message>
        <source>%1 of %2 done, %3 in progress, %4 to check</source>
        <translation>%2 件中 %1 件完了、%3 件作業中、%4 件要確認</translation>
    </message>
    <message>
        <source>The order %1 is %2: only an open order, or one to check, can be cancelled.</source>
        <translation>作業指示 %1 は%2です。取り消せるのは未着手か要確認の作業指示だけです。</translation>
    </message>
    <message>
        <source>The order %1 is in progress on the bench %2 since %3: a radio may be taking its MMSI now. It cannot be cancelled.</source>
        <translation>作業指示 %1 は %3 から作業台 %2 で作業中です。いま無線機にMMSIを書き込んでいるかもしれないため、取り消せません。</translation>
    </message>
    <message>
        <source>The order %1 is %2: only an order to check can be reopened.</source>
        <translation>作業指示 %1 は%2です。未着手に戻せるのは要確認の作業指示だけです。</translation>
    </message>
    <message>
        <source>The order %1 of the MMSI %2 for &quot;%3&quot; (radio serial number %4) waits for a check: %5.</source>
        <translation>MMSI %2（船名「%3」、無線機の製造番号 %4）の作業指示 %1 は要確認です: %5。</translation>
    </message>
    <message>
        <source>Row %1: %2 on %3 at the bench %4, port %5.</source>
        <translation>行 %1: %2（%3、作業台 %4、ポート %5）。</translation>
    </message>
    <message>
        <source>Reopen it for any radio only if you have seen that the radio of that row does not hold %1. Reopen it?</source>
        <translation>その行の無線機に %1 が設定されていないことを確かめた場合にだけ、未着手に戻してください。どの無線機にも設定できるようになります。未着手に戻しますか?</translation>
    </message>
    <message>
        <source>The order %1 is open again.</source>
        <translation>作業指示 %1 を未着手に戻しました。</translation>
    </message>
    <message>
        <source>The order %1 still waits for a check.</source>
        <translation>作業指示 %1 は要確認のままです。</translation>
    </message>
    <message>
        <source>The order %1 cannot open again: another order holds the MMSI %2. Cancel one of them.</source>
        <translation>作業指示 %1 を未着手に戻せません。MMSI %2 の作業指示がほかにもあります。どちらかを取り消してください。</translation>
    </message>
    <message>
        <source>Not the number of a row of the record: %1</source>
        <translation>記録の行番号ではありません: %1</translation>
    </message>
    <message>
        <source>The order of %1 for &quot;%2&quot; waits for a check: %3</source>
        <translation>%1（船名「%2」）の作業指示は要確認です: %3</translation>
    </message>
    <message>
        <source>The order of %1 for &quot;%2&quot; was taken by another bench before this one wrote: nothing was written.</source>
        <translation>%1（船名「%2」）の作業指示は、この作業台が書き込む前に別の作業台が引き受けました。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Done: %1 for &quot;%2&quot;, confirmed on a later read, row %3 of the record.</source>
        <translation>完了: %1（船名「%2」）、後の読み出しで確認、記録の行 %3。</translation>
    </message>
    <message>
        <source>This radio holds the MMSI %1 of an order to check, not as that order&apos;s Set wrote it: nothing was written. The order waits for a person: %2</source>
        <translation>この無線機には要確認の作業指示の MMSI %1 が設定されていますが、その作業指示の設定で書き込んだ内容とは一致しません。何も書き込んでいません。作業指示は人の確認を待っています: %2</translation>
    </message>
    <message>
        <source>The radio holds %1 for &quot;%2&quot; (row %3 of the record), but the record did not mark the order done; it does so once the claim ages. Do not give this number to another radio.</source>
        <translation>無線機には %1（船名「%2」、記録の行 %3）が設定されましたが、記録では作業指示がまだ完了になっていません。この作業台の引き受けが期限切れになった時点で完了になります。この番号を別の無線機に設定しないでください。</translation>
    </message>
    <message>
        <source>%1 of %2 done, %3 to check; %4 s for this radio</source>
        <translation>%2 件中 %1 件完了、%3 件要確認。この無線機は %4 秒</translation>
    </message>
    <message>
        <source>No order is left to set: %1 of %2 done, %3 to check. A person must look at those: pelora-mmsi orders lists why.</source>
        <translation>設定できる作業指示は残っていません: %2 件中 %1 件完了、%3 件要確認。要確認の作業指示は人が確かめる必要があります。理由は pelora-mmsi orders で表示できます。</translation>
    </message>
    <message>
        <source>Usage: pelora-mmsi COMMAND [OPTIONS]

Reads, and sets once, the MMSI of a marine radio on a serial port.

Commands:
  ports [--json]                       the serial ports present: device, TAB, label
  read --port DEVICE [--expect DIGITS] [--json]
                                       the radio&apos;s MMSI, or &quot;blank&quot;
  set --port DEVICE --mmsi DIGITS [--yes] [--dry-run] [--allow-unallocated-mid] [--json]
      [--replacing-row ROW] [--mmsi-again DIGITS] [--vessel NAME] [--call-sign TEXT]
      [--licence NUMBER] [--radio-model TEXT] [--radio-serial TEXT] [--technician NAME]
      [--note TEXT]
      [--certificate FILE.pdf] [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       writes the MMSI into a radio that has none
  record require [LIST|--none]         what the record requires of every Set
  certificate --row ID (--out FILE.pdf|--print[=PRINTER]) [--label]
                                       the certificate, or label, of a confirmed Set
  history [--csv|--json] [--since DATE] [--mmsi DIGITS]
                                       the record, newest first; interrupted Sets marked
  orders [--open|--done|--all] [--csv|--json]
                                       the work orders, open ones first
  orders import FILE.csv               adds a fleet&apos;s list of work orders, all or none
  orders cancel ID                     cancels a work order, open or to check
  orders reopen ID                     opens an order to check again, once you say its
                                       radio does not hold the MMSI (asked on the terminal)
  orders run --port DEVICE [--yes] [--labels-to FOLDER] [--certificates-to FOLDER] [--json]
      [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       programs the open orders radio after radio
  printers [--json]                    the printers: name, TAB, description, default, stopped
  doctor [--port DEVICE] [--json]      checks this bench: one line per check, with what to do
  support-report --out FILE [--port DEVICE]
                                       a text file for the developers, with nothing secret
  read and set also take --simulate [--simulate-mmsi DIGITS] instead of --port; read, set
  and orders run take --trace FILE: each command&apos;s outcome and the line&apos;s last exchanges, as
  the program ends.
  read, set, history and orders take --record FILE|postgresql://USER@HOST:PORT/DB (or the
  environment variable PELORA_RECORD) and --no-record; the default record is a file in the
  user&apos;s data folder. A server&apos;s password comes from PGPASSWORD or ~/.pgpass.
  Every command takes --language ja|en.
  pelora-mmsi COMMAND --help           the options of one command

Exit status:
  0  done (for set: the read-back shows the digits)
  1  usage error
  2  the port could not be opened, or was lost
  3  the radio did not enter CP mode, or did not answer
  4  refused, nothing written (entry checks, a MID no country holds, radio already set,
     unusable counter)
  5  written, but the read-back does not show the digits (or shows the radio still blank)
  6  declined, nothing written (a question answered No, or no --yes and no terminal)
  7  the record could not be read or written, or this machine&apos;s setting refuses the one
     asked for (for read: the MMSI is printed all the same; for set: nothing was written,
     or how the Set ended could not be entered in its row; --json&apos;s result is the radio&apos;s)
  8  read --expect: the radio holds another MMSI, or none
  9  certificate: the file could not be written
  10  orders import: a line of the file is refused, nothing was added
  11  doctor: a check found a problem
  12  support-report: the file could not be written
  13  a page was not printed (the Set stands), or its printer is not there (nothing written)
  14  set: the record holds a Set of the same MMSI that confirmed or may have written it,
      and no person said Yes to a second radio (--yes never does; --replacing-row ROW names
      the radio replaced); nothing written
  15  orders run: no order is left to set, and some wait for a person&apos;s check
  130  interrupted (Ctrl-C, SIGTERM, SIGHUP): the port is closed, nothing more was sent;
       during a Set&apos;s writes, once the last of them is out

Data goes to standard output, messages to standard error.
</source>
        <translation>使い方: pelora-mmsi コマンド [オプション]

シリアルポートに接続した船舶無線機のMMSIを読み出し、一度だけ設定します。

コマンド:
  ports [--json]                       接続されているシリアルポート: デバイス、TAB、名前
  read --port DEVICE [--expect DIGITS] [--json]
                                       無線機のMMSI、または &quot;blank&quot;
  set --port DEVICE --mmsi DIGITS [--yes] [--dry-run] [--allow-unallocated-mid] [--json]
      [--replacing-row ROW] [--mmsi-again DIGITS] [--vessel NAME] [--call-sign TEXT]
      [--licence NUMBER] [--radio-model TEXT] [--radio-serial TEXT] [--technician NAME]
      [--note TEXT]
      [--certificate FILE.pdf] [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       MMSIが未設定の無線機にMMSIを書き込みます
  record require [LIST|--none]         すべての設定に必須とする項目
  certificate --row ID (--out FILE.pdf|--print[=PRINTER]) [--label]
                                       確認済みの設定の証明書、またはラベル
  history [--csv|--json] [--since DATE] [--mmsi DIGITS]
                                       記録を新しい順に表示（中断した設定に印）
  orders [--open|--done|--all] [--csv|--json]
                                       作業指示（未着手のものから）
  orders import FILE.csv               船団の作業指示一覧を追加（全部か、何も追加しない）
  orders cancel ID                     未着手または要確認の作業指示を取り消し
  orders reopen ID                     要確認の作業指示を未着手に戻す（その無線機にMMSIが
                                       設定されていないと端末で答えたとき）
  orders run --port DEVICE [--yes] [--labels-to FOLDER] [--certificates-to FOLDER] [--json]
      [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       未着手の作業指示を無線機ごとに順に設定
  printers [--json]                    プリンター: 名前、TAB、説明、既定(default)、停止中(stopped)
  doctor [--port DEVICE] [--json]      このベンチを点検: 点検ごとに1行、対処とともに
  support-report --out FILE [--port DEVICE]
                                       開発者向けのテキストファイル（秘密情報なし）
  read と set では --port の代わりに --simulate [--simulate-mmsi DIGITS] も使えます。
  read、set、orders run では --trace FILE で、終了時に各コマンドの結果と回線の直近の
  やり取りを書き込みます。
  read、set、history、orders は --record FILE|postgresql://USER@HOST:PORT/DB（または環境変数
  PELORA_RECORD）と --no-record を受け付けます。既定の記録はユーザーのデータフォルダーの
  ファイルです。サーバーのパスワードは PGPASSWORD または ~/.pgpass から取ります。
  どのコマンドでも --language ja|en が使えます。
  pelora-mmsi コマンド --help           各コマンドのオプション

終了コード:
  0  完了（set: 読み出しで数字を確認済み）
  1  使い方の誤り
  2  ポートを開けない、または接続が切れた
  3  無線機がCPモードに入らない、または応答しない
  4  拒否、書き込みなし（入力チェック、どの国のものでもないMID、設定済みの無線機、
     使えないカウンタ）
  5  書き込んだが、読み出しで数字を確認できない（または無線機が未設定のまま）
  6  取りやめ、書き込みなし（質問に「いいえ」、または --yes も端末もない）
  7  記録を読み書きできない、またはこのコンピューターの設定が指定の記録を拒否した
     （read: MMSIはそれでも表示する。set: 何も書き込んでいないか、設定の結果を記録の行に
     書き込めなかった。--json の result は無線機の結果）
  8  read --expect: 無線機のMMSIが違う、または未設定
  9  certificate: ファイルを書き込めない
  10  orders import: ファイルの行が拒否された。何も追加していない
  11  doctor: 点検で問題が見つかった
  12  support-report: ファイルを書き込めない
  13  ページを印刷できなかった（設定はそのまま）、またはプリンターがない（書き込みなし）
  14  set: 同じMMSIで確認済みか、書き込んだ可能性のある設定が記録にあり、2台目の無線機
      への書き込みに人が「はい」と答えていない（--yes は答えたことにならない。
      --replacing-row ROW で交換前の無線機の行を指定）。書き込みなし
  15  orders run: 設定できる作業指示が残っておらず、要確認（人の確認待ち）の作業指示がある
  130  中断（Ctrl-C、SIGTERM、SIGHUP）: ポートを閉じ、それ以上は何も送信していません。
       Setの書き込み中は、最後の書き込みが出てから

データは標準出力に、メッセージは標準エラー出力に出します。
</translation>
    </message>
    <message>
        <source>Nothing was changed: only a person may answer this, on a terminal, and there is none to ask on.</source>
        <translation>何も変更していません: この質問には端末で人が答える必要がありますが、質問できる端末がありません。</translation>
    </message>
</context>
<context>
    <name>PrinterChoice</name>
    <message>
        <source>Printer for labels</source>
        <translation>ラベル用プリンター</translation>
    </message>
    <message>
        <source>Printer for certificates</source>
        <translation>証明書用プリンター</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Nothing was printed: this system has no printer named &quot;%1&quot;. pelora-mmsi printers lists the printers there are.</source>
        <translation>何も印刷されていません: このシステムには「%1」という名前のプリンターがありません。pelora-mmsi printers で使えるプリンターを一覧できます。</translation>
    </message>
    <message>
        <source>Nothing was printed: no printer was named and this system has no default printer. Name one; pelora-mmsi printers lists them.</source>
        <translation>何も印刷されていません: プリンターが指定されておらず、このシステムには既定のプリンターがありません。プリンターを指定してください。pelora-mmsi printers で一覧できます。</translation>
    </message>
    <message>
        <source>Nothing was printed: the printer &quot;%1&quot; is stopped. Start it again and print the page from the record.</source>
        <translation>何も印刷されていません: プリンター「%1」は停止しています。再開してから、記録からもう一度印刷してください。</translation>
    </message>
    <message>
        <source>Nothing was printed: the printer &quot;%1&quot; refused the job: %2</source>
        <translation>何も印刷されていません: プリンター「%1」が印刷ジョブを受け付けませんでした: %2</translation>
    </message>
    <message>
        <source>Label sent to the printer &quot;%1&quot; (job %2).</source>
        <translation>ラベルをプリンター「%1」に送りました（ジョブ %2）。</translation>
    </message>
    <message>
        <source>Certificate sent to the printer &quot;%1&quot; (job %2).</source>
        <translation>証明書をプリンター「%1」に送りました（ジョブ %2）。</translation>
    </message>
    <message>
        <source>This system offers no printer.</source>
        <translation>このシステムには使えるプリンターがありません。</translation>
    </message>
    <message>
        <source>Nothing was printed: the system&apos;s spooler did not take the job for the printer &quot;%1&quot;.</source>
        <translation>何も印刷されていません: システムのスプーラーがプリンター「%1」の印刷ジョブを受け付けませんでした。</translation>
    </message>
    <message>
        <source>Label sent to the printer &quot;%1&quot;.</source>
        <translation>ラベルをプリンター「%1」に送りました。</translation>
    </message>
    <message>
        <source>Certificate sent to the printer &quot;%1&quot;.</source>
        <translation>証明書をプリンター「%1」に送りました。</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Reads, and sets once, the MMSI of a marine radio on a serial port.</source>
        <translation>シリアルポートに接続した船舶無線機のMMSIを読み出し、一度だけ設定します。</translation>
    </message>
</context>
<context>
    <name>pelora::JobDialog</name>
    <message>
        <source>Details of this MMSI</source>
        <translation>このMMSIの詳細</translation>
    </message>
    <message>
        <source>Type the MMSI again</source>
        <translation>MMSIをもう一度入力</translation>
    </message>
    <message>
        <source>Vessel name</source>
        <translation>船名</translation>
    </message>
    <message>
        <source>Call sign</source>
        <translation>呼出符号</translation>
    </message>
    <message>
        <source>Licence or certificate number</source>
        <translation>免許状または証明書の番号</translation>
    </message>
    <message>
        <source>Radio model</source>
        <translation>無線機の型式</translation>
    </message>
    <message>
        <source>Radio serial number</source>
        <translation>無線機の製造番号</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>作業者</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>%1 (required)</source>
        <translation>%1（必須）</translation>
    </message>
</context>
<context>
    <name>pelora::OrderImportProblems</name>
    <message>
        <source>Orders not imported</source>
        <translation>作業指示を取り込みませんでした</translation>
    </message>
    <message>
        <source>Problems of the order file</source>
        <translation>作業指示ファイルの問題</translation>
    </message>
    <message>
        <source>Import orders</source>
        <translation>作業指示の取り込み</translation>
    </message>
    <message>
        <source>Work orders (*.csv);;All files (*)</source>
        <translation>作業指示 (*.csv);;すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>pelora::OrdersWindow</name>
    <message>
        <source>Work orders</source>
        <translation>作業指示</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>MMSI</source>
        <translation>MMSI</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>船名</translation>
    </message>
    <message>
        <source>Call sign</source>
        <translation>呼出符号</translation>
    </message>
    <message>
        <source>Radio serial</source>
        <translation>無線機の製造番号</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行番号</translation>
    </message>
    <message>
        <source>Orders done</source>
        <translation>完了した作業指示</translation>
    </message>
    <message>
        <source>Order status</source>
        <translation>作業の状況</translation>
    </message>
    <message>
        <source>MMSI of the order</source>
        <translation>作業指示の MMSI</translation>
    </message>
    <message>
        <source>Vessel of the order</source>
        <translation>作業指示の船名</translation>
    </message>
    <message>
        <source>Call sign of the order</source>
        <translation>作業指示の呼出符号</translation>
    </message>
    <message>
        <source>Order outcome</source>
        <translation>作業の結果</translation>
    </message>
    <message>
        <source>Port of the run</source>
        <translation>作業のポート</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Programs the open orders radio after radio on this port</source>
        <translation>このポートで未着手の作業指示を無線機ごとに順に書き込みます</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Ends the run; a Set under way ends once its writes are out</source>
        <translation>作業を終えます。Set の書き込み中は、書き込みがすべて出てから終えます</translation>
    </message>
    <message>
        <source>No port chosen in the main window</source>
        <translation>メインウィンドウでポートが選ばれていません</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>ポート: %1</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>停止しました。</translation>
    </message>
    <message>
        <source>Print each label</source>
        <translation>ラベルを1台ごとに印刷</translation>
    </message>
    <message>
        <source>Prints the label of each radio done on the printer for labels</source>
        <translation>設定が済んだ無線機ごとに、そのラベルをラベル用プリンターで印刷します</translation>
    </message>
    <message>
        <source>Print each certificate</source>
        <translation>証明書を1台ごとに印刷</translation>
    </message>
    <message>
        <source>Prints the certificate of each radio done on the printer for certificates</source>
        <translation>設定が済んだ無線機ごとに、その証明書を証明書用プリンターで印刷します</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>理由</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>未着手に戻す</translation>
    </message>
    <message>
        <source>Opens the selected order, which waits for a check, again for any radio, once you say that the radio of its Set does not hold its MMSI</source>
        <translation>選んだ要確認の作業指示を未着手に戻し、どの無線機にも設定できるようにします。その設定で書き込もうとした無線機にMMSIが設定されていないと、あなたが答えたときだけ戻します</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>作業指示を取り消す</translation>
    </message>
    <message>
        <source>Cancels the selected order, open or waiting for a check: no radio gets it</source>
        <translation>選んだ未着手または要確認の作業指示を取り消します。どの無線機にも設定されなくなります</translation>
    </message>
    <message>
        <source>Cancel the order %1 of the MMSI %2 for &quot;%3&quot;? No radio will be programmed with it.</source>
        <translation>MMSI %2（船名「%3」）の作業指示 %1 を取り消すと、どの無線機にもこのMMSIは設定されません。取り消しますか?</translation>
    </message>
    <message>
        <source>It waits for a check: %1.</source>
        <translation>この作業指示は要確認です: %1。</translation>
    </message>
</context>
<context>
    <name>pelora::RecordTableModel</name>
    <message>
        <source>Row</source>
        <translation>行番号</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>作業台</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Adapter serial</source>
        <translation>アダプターのシリアル番号</translation>
    </message>
    <message>
        <source>MMSI before</source>
        <translation>設定前のMMSI</translation>
    </message>
    <message>
        <source>MMSI asked for</source>
        <translation>指定したMMSI</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>船名</translation>
    </message>
    <message>
        <source>Radio serial</source>
        <translation>無線機の製造番号</translation>
    </message>
    <message>
        <source>Server login</source>
        <translation>サーバーのログイン</translation>
    </message>
</context>
<context>
    <name>pelora::RecordWindow</name>
    <message>
        <source>Certificate…</source>
        <translation>証明書…</translation>
    </message>
    <message>
        <source>The certificate of the selected Set, as PDF</source>
        <translation>選択した設定の証明書（PDF）</translation>
    </message>
    <message>
        <source>Label…</source>
        <translation>ラベル…</translation>
    </message>
    <message>
        <source>A 62 × 29 mm label of the selected Set for the radio, as PDF</source>
        <translation>選択した設定の、無線機に貼る 62 × 29 mm のラベル（PDF）</translation>
    </message>
    <message>
        <source>Record: %1</source>
        <translation>記録: %1</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>検索:</translation>
    </message>
    <message>
        <source>the first digits of an MMSI, or part of a vessel&apos;s name or call sign</source>
        <translation>MMSIの先頭の数字、または船名か呼出符号の一部</translation>
    </message>
    <message>
        <source>Export as CSV…</source>
        <translation>CSVに書き出し…</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>CSVに書き出し</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>Print certificate</source>
        <translation>証明書を印刷</translation>
    </message>
    <message>
        <source>Prints the certificate of the selected Set on the printer for certificates</source>
        <translation>選択した設定の証明書を証明書用プリンターで印刷します</translation>
    </message>
    <message>
        <source>Print label</source>
        <translation>ラベルを印刷</translation>
    </message>
    <message>
        <source>Prints the label of the selected Set on the printer for labels</source>
        <translation>選択した設定のラベルをラベル用プリンターで印刷します</translation>
    </message>
</context>
<context>
    <name>pelora::TForm1</name>
    <message>
        <source>Check this bench…</source>
        <translation>このベンチを点検…</translation>
    </message>
    <message>
        <source>Save a support report…</source>
        <translation>サポートレポートを保存…</translation>
    </message>
    <message>
        <source>The radio&apos;s nine-digit MMSI</source>
        <translation>無線機の9桁のMMSI</translation>
    </message>
    <message>
        <source>The port the radio&apos;s cable is on</source>
        <translation>無線機のケーブルが接続されているポート</translation>
    </message>
    <message>
        <source>Connects to the radio, or disconnects</source>
        <translation>無線機に接続、または切断します</translation>
    </message>
    <message>
        <source>Writes the MMSI to the radio; it cannot be erased afterwards</source>
        <translation>MMSIを無線機に書き込みます。書き込み後は消去できません</translation>
    </message>
    <message>
        <source>Reads the MMSI from the radio again</source>
        <translation>無線機からMMSIを読み出し直します</translation>
    </message>
    <message>
        <source>What the MMSI in the box is: its kind and the country of its MID</source>
        <translation>入力欄のMMSIの種類と、そのMIDの国</translation>
    </message>
    <message>
        <source>Ask for the job before each Set</source>
        <translation>設定の前に作業の詳細を入力する</translation>
    </message>
    <message>
        <source>Certificate of the last Set…</source>
        <translation>最後の設定の証明書…</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>記録(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Show record…</source>
        <translation>記録を表示(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;A)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>&amp;Orders</source>
        <translation>作業指示(&amp;O)</translation>
    </message>
    <message>
        <source>Import orders…</source>
        <translation>作業指示の取り込み…</translation>
    </message>
    <message>
        <source>Work through orders…</source>
        <translation>作業指示を順に処理…</translation>
    </message>
    <message>
        <source>Printer for labels…</source>
        <translation>ラベル用プリンター…</translation>
    </message>
    <message>
        <source>Printer for certificates…</source>
        <translation>証明書用プリンター…</translation>
    </message>
</context>
</TS>
