unit DirectivesAfterKeptLine;

interface

implementation

initialization
  if ModuleIsLib then
    begin
      Name := GetName;
    end else
      Name := ParamStr(0);
  Locator := TFileLocator.Create;
  {$IFDEF MSWINDOWS}
  IsUnicode := True;
  {$ENDIF}
  for I := 0 to High(Handlers) do
    begin
      if Handlers[I] = nil then
        Handlers[I] := Default
      else
        Handlers[I].Init;
    end;
  {$IFDEF DEBUG}
  Trace := True;
  {$ENDIF}
end.
