unit StatementDirectives;

interface

procedure Step(Count: Integer);

implementation

procedure Step(Count: Integer);
begin
  Inc(Count);



  {$IFDEF DEBUG}
  WriteLn(Count);
  {$ENDIF}

  Dec(Count);
  {$IFDEF TRACE}
  if Count > 0 then
    Trace(Count);
  {$ENDIF}
  Done(Count);
end;

end.
