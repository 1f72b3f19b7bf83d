program WordCount;

{$APPTYPE CONSOLE}

uses
	SysUtils,
	Classes,
	WordStats in 'WordStats.pas';

type
	TOptions = record
		IgnoreCase: Boolean;
		MinLength: Integer;
		Files: TStringList;
	end;

	TCharKind = (ckLetter, ckDigit, ckOther);

var
	Options: TOptions;
	ExitCode: Integer = 0;

function KindOf(C: Char): TCharKind;
begin
	case C of
	'A'..'Z', 'a'..'z', '_':
		Result := ckLetter;
	'0'..'9':
		Result := ckDigit;
	else
		Result := ckOther;
	end;
end;

procedure ParseArguments(var AOptions: TOptions);
var
	I: Integer;
	Arg: string;

procedure Fail(const AMessage: string);
	begin
		WriteLn(ErrOutput, 'wordcount: ', AMessage);
		Halt(2);
	end;

begin
	AOptions.IgnoreCase := False;
	AOptions.MinLength := 1;
	AOptions.Files := TStringList.Create;
	I := 1;
	while I <= ParamCount do
	begin
		Arg := ParamStr(I);
		if Arg = '-i' then
			AOptions.IgnoreCase := True
		else if Arg = '-m' then
		begin
			Inc(I);
			if not TryStrToInt(ParamStr(I), AOptions.MinLength) then
				Fail('-m needs a number');
		end
		else if (Arg <> '') and (Arg[1] = '-') then
			Fail('unknown option ' + Arg)
		else
			AOptions.Files.Add(Arg);
		Inc(I);
	end;
end;

function CountWords(const AText: string; AMinLength: Integer): Integer;
var
	I, Start: Integer;
begin
	Result := 0;
	I := 1;
	repeat
		while (I <= Length(AText)) and (KindOf(AText[I]) = ckOther) do
			Inc(I);
		Start := I;
		while (I <= Length(AText)) and (KindOf(AText[I]) <> ckOther) do
			Inc(I);
		if I - Start >= AMinLength then
			Inc(Result);
	until I > Length(AText);
end;

var
	Lines: TStringList;
	FileName: string;
	Total: Integer;
begin
	ParseArguments(Options);
	Total := 0;
	Lines := TStringList.Create;
	try
		for FileName in Options.Files do
		begin
			try
				Lines.LoadFromFile(FileName);
			except
				on E: EFOpenError do
				begin
					WriteLn(ErrOutput, E.Message);
					ExitCode := 1;
					Continue;
				end;
			end;
			with Lines do
				if Options.IgnoreCase then
					Total := Total + CountWords(LowerCase(Text), Options.MinLength)
				else
					Total := Total + CountWords(Text, Options.MinLength);
		end;
		WriteLn(Total);
	finally
		Lines.Free;
		Options.Files.Free;
	end;
	Halt(ExitCode);
end.
