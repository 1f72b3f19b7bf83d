unit BlockAfterCondition;

interface

implementation

procedure Run;
var
  I: Integer;
begin
  if (A = 1)
    or (B = 2) then begin
    X := 1;
  end else begin
    X := 2;
  end;
  while (A = 1)
    or (B = 2) do begin
    X := 1;
  end;
  for I := 1
    to 10 do begin
    X := 1;
  end;
  with A,
    B do begin
    X := 1;
  end;
  try
    X := 1;
  except
    on E: EConvertError do begin
      X := 2;
    end;
    on E:
      Exception do begin
      X := 3;
    end;
  end;
end;

end.
